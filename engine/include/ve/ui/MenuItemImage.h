#pragma once
// A picture menu item made from picture files: the normal picture, the pressed one and, optionally, the
// disabled one. An empty name means no picture for that state.
#include "ve/ui/MenuItemSprite.h"

#include <string>

namespace ve {

class MenuItemImage : public MenuItemSprite {
public:
    // Null, with the texture cache's log line, when the normal picture cannot be loaded; a pressed or
    // disabled picture that cannot be loaded is left out.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const MenuCallback& callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const MenuCallback& callback = nullptr);

protected:
    MenuItemImage() = default;
};

} // namespace ve
