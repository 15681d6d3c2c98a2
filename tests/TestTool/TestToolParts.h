#pragma once

#include <QObject>
#include <QWidget>

// The tool built only for tests (the list of tools' TOLVANE_TEST_TOOL): a folder's parts as
// docs/DEVELOPING.md's "Add a tool" has a new tool hand them in, linked only into the test
// programs that walk that path. Its switch is kept for the run alone: the tool stores nothing.
class TestToolSwitch final : public QObject {
    Q_OBJECT
public:
    static TestToolSwitch& shared();

    bool isOn() const { return on_; }
    void setOn(bool on);

signals:
    void turned();

private:
    bool on_ = true;
};

// What its panel shows: one plate, which also takes the mouse (a content that marks no region
// would show nothing without a compositor).
class TestToolView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 240;
    static constexpr int height = 96;
    explicit TestToolView(QWidget* parent = nullptr);
};
