#pragma once

#include <QObject>
#include <QPointer>

// Opens the settings window beside a frame at a page. Until the window exists it only keeps
// the app model, weakly, as the launch sequence hands it over.
class SettingsBridge {
public:
    static void configure(QObject* appModel);
    static QObject* appModel();

private:
    static QPointer<QObject>& model();
};
