#pragma once

#include <memory>

#include "game/ShellServices.h"

namespace game {

// What the game screen uses of the shell, given by the screen factory that makes it. The links
// are weak: the menu owns its screens and outlives them, and the application delegate outlives
// the menu. A link whose object is gone is skipped, as a missing shell always was.
struct GameCollaborators {
    std::weak_ptr<ThemeSource> theme;
    std::weak_ptr<SoundBoard> sounds;
    std::weak_ptr<RecordKeeper> record;
    std::weak_ptr<ScreenSwitching> screens;
    std::weak_ptr<AdControls> ads;
    std::weak_ptr<Posting> posting;

    // All the menu's services from one object, and the posting from another.
    template <class Menu>
    static GameCollaborators of(const std::shared_ptr<Menu>& menu, const std::shared_ptr<Posting>& posting)
    {
        return {menu, menu, menu, menu, menu, posting};
    }

    // Whether every link was given and its object is alive.
    bool complete() const
    {
        return !theme.expired() && !sounds.expired() && !record.expired() && !screens.expired() && !ads.expired() &&
               !posting.expired();
    }
};

} // namespace game
