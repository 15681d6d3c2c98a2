#pragma once

// The settings window's fixture with fresh floating-tool settings and theme store, both over
// the simulated user defaults, for every test.

#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Platform/UserDefaults.h"
#include "Settings/SettingsFixture.h"

#include <QComboBox>

class FloatingSettingsFixture : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        FloatingToolSettings::resetSharedForTesting();
        ThemeStore::resetSharedForTesting();
    }
    void TearDown() override
    {
        FloatingToolSettings::resetSharedForTesting();
        ThemeStore::resetSharedForTesting();
        SettingsFixture::TearDown();
    }
    FloatingToolSettings& settings() { return FloatingToolSettings::shared(); }
    ThemeStore& themes() { return ThemeStore::shared(); }

    static QStringList items(const QComboBox& box)
    {
        QStringList result;
        for (int i = 0; i < box.count(); ++i)
            result << box.itemText(i);
        return result;
    }
    // What a user's pick of the row with this text does.
    static void pick(QComboBox& box, const QString& text)
    {
        const int index = box.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box.setCurrentIndex(index);
        emit box.activated(index);
    }
};
