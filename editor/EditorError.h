// The editor's own error type.
#pragma once

// The program's own refusals, shown by the same error display as the platform's.
#include "platform/Errors.h"

namespace editor {

class EEditorError : public platform::Exception {
    using Exception::Exception;
};

} // namespace editor
