#include "Platform/linux/qt/QtSound.h"

#include <QApplication>

namespace Platform::linux_backend {

void QtSound::alert()
{
    QApplication::beep();
}

} // namespace Platform::linux_backend
