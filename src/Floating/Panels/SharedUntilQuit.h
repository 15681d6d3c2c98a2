#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <memory>

// The one instance of a shared object that owns windows (a panel controller and its panel),
// made on first use. It is destroyed as the application quits, while the application, the
// windows and the registries the windows write to still exist: a function-static object would
// go only at exit, after all of them, and reach into what is already gone. Made without an
// application (a unit test), it lives to the end of the process and is never destroyed.
template <class T> T& sharedUntilQuit()
{
    static QPointer<T> instance;
    if (!instance) {
        T* made = new T;
        instance = made;
        if (auto* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                             [object = QPointer<T>(made)] { delete object.data(); });
    }
    return *instance;
}

// The same for a shared object a slot of its own holds (tests empty the slot themselves): the
// object the slot holds now is destroyed as the application quits, and the slot emptied.
template <class T> void releaseOnQuit(std::unique_ptr<T>& slot)
{
    auto* application = QCoreApplication::instance();
    if (!application || !slot)
        return;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                     [&slot, object = QPointer<T>(slot.get())] {
                         if (object && slot.get() == object.data())
                             slot.reset();
                     });
}
