#pragma once

#include "Platform/ColorPicker.h"

namespace Platform::linux_backend {

// The toolkit's colour dialog, modeless, one at a time: a second request while it is open
// brings the open one forward with the new initial colour and answers the newer caller.
class QtColorDialogPicker final : public ColorPicker {
public:
    void pick(const QColor& initial, std::function<void(const QColor&)> done) override;
};

} // namespace Platform::linux_backend
