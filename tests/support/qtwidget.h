// The Qt widget behind a control, for checks that the control's own properties do not offer.
#pragma once

#include "ui/control.h"

#include <QtTest>

namespace testsupport {

template <class W>
W* qtWidget(const ui::Control* control)
{
    auto* w = qobject_cast<W*>(control->widget());
    QTEST_ASSERT(w);
    return w;
}

}  // namespace testsupport
