#pragma once

namespace game {

class BaseCharacterState;

// What a player state may do to the machine that holds it: make another state current.
class ICharacterStateSwitcher {
public:
    virtual ~ICharacterStateSwitcher() = default;

    // Makes the first state of type T (or derived from it) current: the current one is
    // stopped, the new one started. Switching to the current state restarts it.
    template <class T>
    void SwitchState()
    {
        SwitchTo(&IsA<T>);
    }

protected:
    using StateTest = bool (*)(const BaseCharacterState&);
    virtual void SwitchTo(StateTest test) = 0;

private:
    template <class T>
    static bool IsA(const BaseCharacterState& state)
    {
        return dynamic_cast<const T*>(&state) != nullptr;
    }
};

} // namespace game
