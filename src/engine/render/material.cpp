/*
 * Stores a material's colours and floats as short lists of id and value pairs, searched linearly,
 * with ids drawn from one name table shared by the whole process. SetShader accepts only known
 * names and then fills in the properties that shader expects; lighting, blending and emission are
 * worked out from the shader name, the stored colours and the keywords. Reads of absent properties
 * give a default and a warning, so code that merely probes uses the Find methods or HasProperty.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

// An id is the name's index in names, and ids is the reverse lookup. The constructor's order must
// match Material's constants: "_Color" is added first and gets 0 (kColor), "_Emission_Color" fifth
// and gets 4 (kEmission_Color). The first other name gets 5.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
    PropertyNames() {
        for (const char* fixed : {"_Color", "_MainTex", "_Cull", "_EmissionColor", "_Emission_Color"})
            Add(fixed);
    }
    int Add(std::string name) {
        // For a name already present emplace changes nothing and the old id is returned, which
        // keeps ids stable.
        auto [it, isNew] = ids.emplace(name, static_cast<int>(names.size()));
        if (isNew)
            names.push_back(std::move(name));
        return it->second;
    }
};

// Built on first use, so a material created during static initialisation still finds the fixed ids
// in place.
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

constexpr const char* kKnownShaders[] = {"Standard", "Neon", "Unlit", "Sprites/Default", "Additive"};

bool IsKnownShader(const std::string& shaderName) {
    return std::find(std::begin(kKnownShaders), std::end(kKnownShaders), shaderName) !=
           std::end(kKnownShaders);
}

} // namespace

// Asking about a name registers it for good, even through HasProperty.
int Shader::PropertyToID(std::string_view name) {
    return Names().Add(std::string(name));
}

std::string Shader::IdToName(int id) {
    const auto& names = Names().names;
    return id >= 0 && id < static_cast<int>(names.size()) ? names[id] : std::string();
}

// The name is set before SetShader runs because its warning quotes it.
Material::Material(std::string shader, std::string materialName) : name(std::move(materialName)) {
    SetShader(std::move(shader));
}

void Material::SetShader(std::string shader) {
    if (!IsKnownShader(shader)) {
        Debug::LogWarning("Material: unknown shader '" + shader + "' (material='" + name +
                          "'); drawn as Standard");
        shader = "Standard";
    }
    shaderName = std::move(shader);
    DeclareShaderProperties();
}

// Only adds, never removes: a material switched from "Neon" to "Standard" keeps its
// "_Emission_Color" and goes on glowing.
void Material::DeclareShaderProperties() {
    // Declared properties start at the shader's defaults but keep any value
    // already set, so changing shader does not lose colours.
    if (FindColor(kColor) < 0)
        colors.emplace_back(kColor, Color::white());
    if (FindFloat(kCull) < 0)
        floats.emplace_back(kCull, 2.0f);
    if (std::find(declaredTextures.begin(), declaredTextures.end(), kMainTex) == declaredTextures.end())
        declaredTextures.push_back(kMainTex);
    if (shaderName == "Standard" && FindColor(kEmissionColor) < 0)
        colors.emplace_back(kEmissionColor, Color::black());
    if (shaderName == "Neon" && FindColor(kEmission_Color) < 0)
        colors.emplace_back(kEmission_Color, Color::black());
}

bool Material::isLit() const {
    return shaderName == "Standard" || shaderName == "Neon";
}

BlendMode Material::blendMode() const {
    return shaderName == "Additive" ? BlendMode::Additive : BlendMode::Alpha;
}

int Material::FindColor(int id) const {
    for (std::size_t i = 0; i < colors.size(); ++i)
        if (colors[i].first == id)
            return static_cast<int>(i);
    return -1;
}

int Material::FindFloat(int id) const {
    for (std::size_t i = 0; i < floats.size(); ++i)
        if (floats[i].first == id)
            return static_cast<int>(i);
    return -1;
}

// Remembers ids without the kind, so a colour and a float missing under the same name share one
// warning. The list is copied with the material, so a copy does not repeat what its source already
// reported.
void Material::ReportMissing(int id, const char* kind) const {
    if (std::find(reportedMissing.begin(), reportedMissing.end(), id) != reportedMissing.end())
        return;
    reportedMissing.push_back(id);
    Debug::LogWarning("Material: '" + name + "' (shader '" + shaderName + "') has no " + kind +
                      " property '" + Shader::IdToName(id) + "'; default used");
}

void Material::SetColor(int propertyId, Color value) {
    int index = FindColor(propertyId);
    if (index < 0)
        colors.emplace_back(propertyId, value);
    else
        colors[index].second = value;
}

Color Material::GetColor(int propertyId) const {
    int index = FindColor(propertyId);
    if (index >= 0)
        return colors[index].second;
    ReportMissing(propertyId, "colour");
    return Color::black();
}

void Material::SetFloat(int propertyId, float value) {
    int index = FindFloat(propertyId);
    if (index < 0)
        floats.emplace_back(propertyId, value);
    else
        floats[index].second = value;
}

float Material::GetFloat(int propertyId) const {
    int index = FindFloat(propertyId);
    if (index >= 0)
        return floats[index].second;
    ReportMissing(propertyId, "float");
    return 0.0f;
}

// "_MainTex" counts as present even when no texture has been set, since it is declared for every
// shader.
bool Material::HasProperty(int propertyId) const {
    return FindColor(propertyId) >= 0 || FindFloat(propertyId) >= 0 ||
           std::find(declaredTextures.begin(), declaredTextures.end(), propertyId) != declaredTextures.end();
}

void Material::EnableKeyword(std::string_view keyword) {
    // Keeps each keyword in the list at most once.
    if (!IsKeywordEnabled(keyword))
        keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords, [keyword](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

Color Material::EmissionColor() const {
    // "_Emission_Color" glows whatever the shader, so content that sets it on
    // a Standard material still lights up.
    Color emission = Color::black();
    // Looked up with FindColor rather than GetColor, so a material without this property logs
    // nothing. Both sources add up: red 1 here and green 0.5 from "_EmissionColor" give (1, 0.5,
    // 0).
    if (int index = FindColor(kEmission_Color); index >= 0)
        emission = emission + colors[index].second;
    if (IsKeywordEnabled("_EMISSION"))
        if (int index = FindColor(kEmissionColor); index >= 0)
            emission = emission + colors[index].second;
    // Emission is a light colour, so alpha is fixed at 1 whatever the additions made of it.
    emission.a = 1.0f;
    return emission;
}

} // namespace engine
