#pragma once

#include "Onboarding/OnboardingFlow.h"

#include <QWidget>

class OnboardingController;
class QComboBox;
class QScrollArea;
class QVBoxLayout;

// The guided tour's middle area: on a wide window the list of all chapters beside the current
// chapter's page, on a narrower one a picker on top of the page. A page is the chapter's
// picture and its text; it follows `flow.chapter` and keeps no selection of its own. Choosing
// goes through the controller, which also remembers the chapter.
class TourView final : public QWidget {
    Q_OBJECT
public:
    TourView(OnboardingFlow& flow, OnboardingController& controller, bool wide, bool compact,
             QWidget* parent = nullptr);

    static int stageHeight(bool compact) { return compact ? 230 : 330; }
    // A chapter of five points or more gives up part of its picture, so its page fits the
    // window without scrolling.
    static int stageHeight(bool compact, qsizetype points)
    {
        return !compact && points >= 5 ? 250 : stageHeight(compact);
    }
    QComboBox* picker() const { return picker_; }

private:
    void buildList();
    void buildPage(bool animated);
    void restyleList();
    OnboardingFlow& flow_;
    OnboardingController& controller_;
    bool wide_;
    bool compact_;
    QWidget* list_ = nullptr;
    QScrollArea* page_ = nullptr;
    QComboBox* picker_ = nullptr;
};
