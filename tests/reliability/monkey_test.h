/*
 * Carries the state of a random run: init() builds a fresh form for each test, Report() records
 * failures, and randomEvents() compares reports_ around each event to tell whether a key failed.
 */
#pragma once
// The real window under a long run of random input: a QtTest class, declared here for moc.

#include "ui/Unit1.h"

#include <QObject>
#include <QString>

#include <array>
#include <exception>
#include <memory>
#include <random>
#include <string>

class QLineEdit;
class QPushButton;

class MonkeyTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void randomEvents();

private:
    enum class TFailure
    {
        fNone,
        fConvert,
        fMath,
        fOther,
    };

    void Report(const std::exception_ptr &failure);
    void OneEvent();
    void TypeText(QWidget *target, const QString &text);
    [[nodiscard]] QString RandomText();
    [[nodiscard]] QWidget *Focused() const;

    std::string decimal_point_ = ".";
    // The lambda reads decimal_point_ through this, so a new value there is picked up by a later
    // Read().
    numtext::TDecimalSeparator separator_ = numtext::TDecimalSeparator([this] { return decimal_point_; });
    std::unique_ptr<TForm1> form_;
    QLineEdit *edit_ = nullptr;
    std::array<QPushButton *, 5> buttons_{};
    std::mt19937 random_;
    int reports_ = 0;
    TFailure last_failure_ = TFailure::fNone;
    // Indexed by TFailure, so the size must cover its last enumerator.
    std::array<int, 4> counts_{};
};
