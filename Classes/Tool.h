#pragma once
// Wiring for screens built from layout files: one handler for all buttons, one for all check boxes, told
// apart by the widgets' tags.
#include "ve/ui/Button.h"
#include "ve/ui/CheckBox.h"

#include <functional>

class Tool {
public:
    using ButtonHandler = std::function<void(ve::Ref* sender, ve::ui::Widget::TouchEventType type)>;
    using CheckBoxHandler = std::function<void(ve::Ref* sender, ve::ui::CheckBox::EventType type)>;

    // Every button under root (root included) gets the handler, replacing its old one, and pressed zoom.
    static void addButtonTouchEventListener(ve::Node* root, const ButtonHandler& handler);
    // Every check box under root (root included) gets the handler as its selection handler.
    static void addCheckBoxTouchEventListener(ve::Node* root, const CheckBoxHandler& handler);
};
