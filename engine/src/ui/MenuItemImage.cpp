/*
 * Builds a menu item from picture files: each name becomes a sprite, or null if it is empty, and
 * initWithImages joins them to the callback.
 */
#include "ve/ui/MenuItemImage.h"

#include "ve/render/Sprite.h"

namespace ve {

namespace {

Sprite* picture(const std::string& file)
{
    return file.empty() ? nullptr : Sprite::create(file);
}

} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const MenuCallback& callback)
{
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const MenuCallback& callback)
{
    auto* item = new MenuItemImage();
    if (!item->initWithImages(picture(normal), picture(selected), picture(disabled), callback)) {
        // The item is not in the autorelease pool yet, so it is deleted directly; after
        // autorelease that would release it twice.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

} // namespace ve
