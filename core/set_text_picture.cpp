/*
 * Finds a sprite by tag and gives it a cached texture. The sprite is changed last, so a failed
 * lookup or load leaves the old picture showing.
 */
#include "core/set_text_picture.hpp"

#include "core/find_node_by_tag.hpp"
#include "engine/sprites/sprite.hpp"
#include "engine/sprites/texture.hpp"

void setTextPicture(engine::Node* root, int tag, const std::string& path) {
    auto* sprite = dynamic_cast<engine::Sprite*>(findNodeByTag(root, tag));
    if (!sprite) return;
    engine::Texture* picture = engine::TextureCache::instance().addImage(path);
    if (!picture) return;   // the cache has said which picture is missing
    sprite->setTexture(picture);
}
