#pragma once
// Base of a yes/no question built as a scene object. Ask shows it, waits
// for the derived pop-up's controls to call Answer or Cancel, hides it and
// writes the answer (false when cancelled) into the caller's holder.
//     BoolRef sure;
//     co_await askPopUp->Ask(sure);
//     if (sure.value) ...
// The holder must outlive the routine: await it from the frame that owns it.
#include "core/BoolRef.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Brindlecap::BCHelpers::Base::UI::PopUp {

class BaseAskPopUp : public engine::Component {
public:
    engine::Routine Ask(BoolRef& boolRef);
    bool IsAsking() const { return _asking > 0; }

protected:
    virtual void OnShow() {}
    virtual void OnHide() {}

    void Answer(bool answer) {
        _result = answer;
        _answered = true;
    }
    void Cancel() { _canceled = true; }

    // Set only here; the derived pop-up reads them.
    bool Answered() const { return _answered; }
    bool Canceled() const { return _canceled; }

private:
    bool _answered = false;
    bool _canceled = false;
    bool _result = false;
    int _asking = 0; // open questions (asking again while one is open shares its answer)
};

} // namespace Brindlecap::BCHelpers::Base::UI::PopUp
