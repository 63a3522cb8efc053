// What tests and benchmarks reach inside a form.
#pragma once

// What the window tests and the benchmarks reach inside a form: its find controller and its lists.
#include "window/EditorForm.h"

namespace window {

struct FormAccess {
    static FindController& Find(EditorForm& form) { return form.Find; }
    // Every yield runs the message loop, so that a test sees each one act.
    static void RunEveryYield(EditorForm& form) { form.Throttle.Throttled = false; }
    static ListControl& List(const EditorForm& form, layout::ControlId list) {
        return form.ListControlOf(list);
    }
    static TableControl& Table(EditorForm& form) { return form.Overview(); }
    // The find field's index is complete: no slice waits for the message loop.
    static bool IndexReady(const EditorForm& form) { return !form.Find.SliceScheduled; }
};

} // namespace window
