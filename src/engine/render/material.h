#pragma once

#include "engine/math/color.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Texture2D;

// Property names as numbers, so hot code compares ints. Ids are stable for
// the process; the same name always gives the same id.
class Shader {
public:
    static int PropertyToID(std::string_view name);
    static std::string IdToName(int id);
};

// How a material's pixels combine with what is already drawn.
enum class BlendMode { Alpha, Additive };

// Colour, emission, texture and switches of a surface, looked up by the
// property names the game's content uses:
//  - "_Color" (base colour), "_MainTex" (texture), "_Cull" (0 off, 1 front,
//    2 back: which faces are hidden);
//  - "_EmissionColor": added light, only while the "_EMISSION" keyword is on;
//  - "_Emission_Color": added light, always on (the "Neon" shader declares it).
// Emission channels may exceed 1: the hue is kept and the surface glows.
// Shaders: "Standard" (lit), "Neon" (lit, own emission), "Unlit",
// "Sprites/Default", "Additive" (unlit, added to what is behind).
// Copying a material makes an independent instance. Main thread only.
class Material {
public:
    explicit Material(std::string shaderName = "Standard", std::string name = {});

    static std::shared_ptr<Material> Create(std::string shaderName = "Standard", std::string name = {}) {
        return std::make_shared<Material>(std::move(shaderName), std::move(name));
    }

    std::string name;

    const std::string& shader() const { return shaderName; }
    // Unknown shader names fall back to "Standard", with a warning.
    void SetShader(std::string shaderName);
    bool isLit() const;
    BlendMode blendMode() const;

    Color color() const { return GetColor(kColor); }
    void SetColor(Color value) { SetColor(kColor, value); }
    std::shared_ptr<const Texture2D> mainTexture() const { return texture; }
    void SetMainTexture(std::shared_ptr<const Texture2D> value) { texture = std::move(value); }

    // Setting a property the shader does not declare adds it; reading an
    // unknown one gives black or 0 and logs once per material and name.
    void SetColor(std::string_view property, Color value) { SetColor(Shader::PropertyToID(property), value); }
    void SetColor(int propertyId, Color value);
    Color GetColor(std::string_view property) const { return GetColor(Shader::PropertyToID(property)); }
    Color GetColor(int propertyId) const;
    void SetFloat(std::string_view property, float value) { SetFloat(Shader::PropertyToID(property), value); }
    void SetFloat(int propertyId, float value);
    float GetFloat(std::string_view property) const { return GetFloat(Shader::PropertyToID(property)); }
    float GetFloat(int propertyId) const;
    bool HasProperty(std::string_view property) const { return HasProperty(Shader::PropertyToID(property)); }
    bool HasProperty(int propertyId) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords; }

    // The light this material adds: "_Emission_Color" when set, plus
    // "_EmissionColor" while "_EMISSION" is on. Raw (channels may exceed 1).
    Color EmissionColor() const;

    // Ids of the names every material knows, fixed so that they can be
    // constants.
    static constexpr int kColor = 0;
    static constexpr int kMainTex = 1;
    static constexpr int kCull = 2;
    static constexpr int kEmissionColor = 3;
    static constexpr int kEmission_Color = 4;

private:
    void DeclareShaderProperties();
    int FindColor(int id) const;
    int FindFloat(int id) const;
    void ReportMissing(int id, const char* kind) const;

    std::string shaderName;
    std::vector<std::pair<int, Color>> colors;
    std::vector<std::pair<int, float>> floats;
    std::vector<int> declaredTextures;
    std::vector<std::string> keywords;
    std::shared_ptr<const Texture2D> texture;
    mutable std::vector<int> reportedMissing;
};

} // namespace engine
