/*
 * Draws a string as a row of pooled sprites, one for each character. SetText hands back the digits
 * on show, then takes a new one from the pool for each character, in the colour last given to
 * SetColor, so a colour change shows only at the next SetText. Each digit looks up its own sprite
 * in the scene's combo resources.
 */
#include "game/hud/generate_text.h"

#include "engine/objects/game_object.h"
#include "engine/ui/image.h"

#include "game/hud/hud_art.h"
#include "toolkit/pool/pooling_manager.h"

namespace Corvantis::Scripts::GamePlay::ComboFxScripts {

void TextCombo::SetText(const std::string& character, Color color) {
    engine::Image* image = _img.Get();
    if (image == nullptr)
        return;
    TextComboManager* manager = TextComboManager::Instance();
    ComboTextResources* resources = manager ? manager->Resources() : nullptr;
    if (resources == nullptr) {
        engine::Debug::LogError("TextCombo: no combo sprites in the scene; digit '" + character +
                                "' not drawn");
        return;
    }
    image->sprite = resources->GetSprite(character + ToString(SpriteColor(color)));
}

void GenerateText::SetColor(Color value) {
    // Going from Blue to Rainbow orders nothing, as both are drawn with the same sprites.
    if (SpriteColor(value) != SpriteColor(_color))
        HudArt::Prepare(ComboTextResources::ColorPieces(SpriteColor(value)));
    _color = value;
}

void GenerateText::SetText(const std::string& value) {
    for (const engine::Ref<TextCombo>& digit : _listText) {
        if (TextCombo* live = digit.Get())
            live->Disable();
    }
    _listText.clear();
    using Varnel::ObjectPool::PoolingManager;
    PoolingManager* pool = PoolingManager::Instance();
    const engine::Transform* spawn = posSpawn ? posSpawn.Get() : transform();
    for (char character : value) {
        if (pool == nullptr)
            break;
        auto* digit = dynamic_cast<TextCombo*>(
            pool->GetObject(Varnel::ObjectPool::ePoolKey::TextCombo, transform(), spawn->position()));
        if (digit == nullptr) {
            engine::Debug::LogError("GenerateText: the TextCombo pool gave no digit; '" + value +
                                    "' shown in part");
            break;
        }
        // For "12" the 1 goes to the end and then the 2 goes after it, so the row reads left to
        // right wherever a reused digit stood before.
        digit->transform()->SetAsLastSibling();
        digit->SetText(std::string(1, character), _color);
        _listText.emplace_back(digit);
    }
    _text = value;
}

} // namespace Corvantis::Scripts::GamePlay::ComboFxScripts
