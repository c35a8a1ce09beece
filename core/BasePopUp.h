#pragma once
// Base of a pop-up panel built as a scene object: shown exactly while its
// object is active. Concrete pop-ups add their content in OnShow.
//     co_await popUp->Show();
//     co_await popUp->Wait();   // until it is hidden (or its object is gone)
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Brindlecap::BCHelpers::Base::UI::PopUp {

class BasePopUp : public engine::Component {
public:
    // Activates the object, runs OnShow, and ends a frame later.
    virtual engine::Routine Show();
    // Deactivates the object; nothing once the pop-up is being destroyed.
    virtual void Hide();
    // Ends in the first frame that finds the object inactive in the
    // hierarchy (at once if it already is) or destroyed.
    virtual engine::Routine Wait();

protected:
    virtual void OnShow() {}
};

} // namespace Brindlecap::BCHelpers::Base::UI::PopUp
