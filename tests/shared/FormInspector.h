#pragma once

// What the window tests and the load benchmark reach inside a form: its find controller.
#include "window/EditorForm.h"

namespace window {

struct FormInspector {
    static FindController& Find(EditorForm& form) { return form.Find; }
    // The find box's index is complete: no slice waits for the message loop.
    static bool IndexReady(const EditorForm& form) { return !form.Find.SliceScheduled; }
};

} // namespace window
