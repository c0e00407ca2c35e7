#pragma once

#include "frmMessageBox.h"

namespace vortana::screens {

// A second message dialog, the same in look and behaviour, so two messages
// can stand at once.
class frmMessageBox2 : public frmMessageBox
{
public:
    using frmMessageBox::frmMessageBox;
};

} // namespace vortana::screens
