#pragma once
// The real window's tests: a QtTest class, declared here for moc.

#include "ui/Unit1.h"

#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QScrollArea;
struct TLayout;

class TForm1Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ConstructedHiddenThenShownAtItsOuterFrame();
    void RestoredAfterStartingMaximisedAtItsOuterFrame();
    void ControlGeometry_data();
    void ControlGeometry();
    void Font();
    void CharactersMissingFromTheFaceComeFromAFallback();
    void FirstFocusIsTheEmptyDisplay();
    void FocusAndKeys_data();
    void FocusAndKeys();
    void ClickMovesTheFocusToTheButton_data();
    void ClickMovesTheFocusToTheButton();
    void ClickIntoTheFieldSelectsNothing();
    void ScrollBars_data();
    void ScrollBars();
    void ControlsScrollWithTheBar();
    void KeysThroughClicks_data();
    void KeysThroughClicks();
    void TextsOfTheKeysShowTheirStart_data();
    void TextsOfTheKeysShowTheirStart();
    void PastedLineThenKeys();
    void DestroyedWithTheFocusInTheField();
    void WhatAScreenReaderIsTold_data();
    void WhatAScreenReaderIsTold();
    void ClosingEndsWithoutAQuestion();

private:
    void ShowAndActivate();
    // Takes the steps as a person does: a caption clicks that button; anything else clicks
    // into the field, selects all and types it (through the input method, if not ASCII).
    void Take(const QStringList &steps);
    [[nodiscard]] QWidget *Control(const QString &name) const;
    [[nodiscard]] QLineEdit *Edit1() const;
    [[nodiscard]] QPushButton *Button(const QString &caption) const;
    [[nodiscard]] QScrollArea *ScrollArea() const;

    const numtext::TDecimalSeparator separator_ = numtext::TDecimalSeparator([] { return std::string("."); });
    std::vector<std::exception_ptr> failures_;
    std::unique_ptr<TForm1> form_;
    const TLayout *layout_ = nullptr;
};
