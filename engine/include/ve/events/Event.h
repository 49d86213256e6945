#pragma once
// Events passed to listeners: touches and named custom events.
#include <string>
#include <vector>

namespace ve {

class Touch;
class Node;

class Event {
public:
    enum class Type { Touch, Custom };
    explicit Event(Type type) : m_eType(type) {}
    virtual ~Event() = default;
    Type getType() const { return m_eType; }
    // A custom-event listener can stop the event from reaching the listeners after it. Touches ignore it: a
    // touch is kept from later listeners by claiming it with a swallowing listener.
    void stopPropagation() { m_bStopped = true; }
    bool isStopped() const { return m_bStopped; }
    // The node of the listener currently handling the event (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return m_pCurrentTarget; }
    void setCurrentTarget(Node* node) { m_pCurrentTarget = node; }

private:
    Type m_eType;
    bool m_bStopped = false;
    Node* m_pCurrentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    EventTouch(Phase phase, std::vector<Touch*> touches)
        : Event(Type::Touch), m_ePhase(phase), m_vTouches(std::move(touches))
    {
    }
    Phase getPhase() const { return m_ePhase; }
    const std::vector<Touch*>& getTouches() const { return m_vTouches; }

private:
    Phase m_ePhase;
    std::vector<Touch*> m_vTouches;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), m_strName(std::move(name)), m_pUserData(userData)
    {
    }
    const std::string& getEventName() const { return m_strName; }
    void* getUserData() const { return m_pUserData; }

private:
    std::string m_strName;
    void* m_pUserData;
};

} // namespace ve
