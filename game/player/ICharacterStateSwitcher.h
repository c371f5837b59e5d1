#pragma once

namespace game {

// The player's states, each a class of its own that names itself with one of these.
enum class CharacterStateKind { IDLE, WALK, RUN, TARGETING, PLACING };

// What a player state, or anything else, may ask of the machine that holds the states: make
// another state current.
class ICharacterStateSwitcher {
public:
    virtual ~ICharacterStateSwitcher() = default;

    // Makes the state T current: the current one is stopped, the new one started; switching
    // to the current state restarts it. Asked for from inside the current state's update, the
    // switch is made once that update has returned (several, in the order asked), so a state
    // never stops while its own code runs; asked for from anywhere else, it is made at once.
    template <class T>
    void SwitchState()
    {
        SwitchTo(T::KIND);
    }

protected:
    virtual void SwitchTo(CharacterStateKind kind) = 0;
};

} // namespace game
