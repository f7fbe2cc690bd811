#include "ui/Unit1.h"

#include "ui/placement.h"

#include "announcement.h"
#include "ui_Unit1.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStringList>

#include <utility>

namespace
{

// The layout is made for 96 dpi and for a font whose text height there is 12 pixels.
constexpr int kDesignedTextHeight = 12;

// The designed face first; where it is missing, the first installed Japanese proportional
// sans-serif. VL PGothic measures exactly 12 pixels high at 12 pixels, so the layout holds as
// designed; the others scale it by their height, such as IPAPGothic (13) and Noto Sans CJK JP (17).
const QStringList kFontFamilies = {
    QStringLiteral("ＭＳ Ｐゴシック"),  // the designed face, on a Japanese Windows
    QStringLiteral("MS PGothic"),       // the same, by its English name
    QStringLiteral("Yu Gothic UI"),     // Windows 8.1 and later
    QStringLiteral("Meiryo UI"),        // Windows 7 and later
    QStringLiteral("Meiryo"),           // Windows Vista and later
    QStringLiteral("MS UI Gothic"),     // every Japanese Windows
    QStringLiteral("VL PGothic"),       // Debian's fonts-vlgothic
    QStringLiteral("IPAPGothic"),       // fonts-ipafont-gothic
    QStringLiteral("Noto Sans CJK JP"), // fonts-noto-cjk
};

} // namespace

TForm1 *Form1 = nullptr;

TForm1::TForm1(const numtext::TDecimalSeparator &separator, TErrorReport report, QWidget *parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TForm1>()), calculator_(*this, separator),
      report_(std::move(report))
{
    Q_ASSERT(report_);
    setFont(FontFor(*screen()));
    ui->setupUi(this);
    BindKeys();
    announcement_ = std::make_unique<TAnnouncement>(ui->Edit1);
    ScaleToScreen();
    placement::KeepDesignedFrame(*this);
}

TForm1::~TForm1() = default;

void TForm1::Button1Click(QObject * /*Sender*/)
{
    RunKey([this] { calculator_.OperatorKey(calc::opAdd); });
}

void TForm1::Button2Click(QObject * /*Sender*/)
{
    RunKey([this] { calculator_.OperatorKey(calc::opSubtract); });
}

void TForm1::Button3Click(QObject * /*Sender*/)
{
    RunKey([this] { calculator_.OperatorKey(calc::opMultiply); });
}

void TForm1::Button4Click(QObject * /*Sender*/)
{
    RunKey([this] { calculator_.OperatorKey(calc::opDivide); });
}

void TForm1::Button5Click(QObject * /*Sender*/)
{
    RunKey([this] { calculator_.EqualsKey(); });
}

void TForm1::BindKeys()
{
    // The display is each binding's receiver: Qt's accessibility presents a button as the
    // controller of what its clicked signal is connected to, so that a screen reader is told
    // that the keys act on the display.
    const std::pair<QPushButton *, void (TForm1::*)(QObject *)> keys[] = {
        {ui->Button1, &TForm1::Button1Click},
        {ui->Button2, &TForm1::Button2Click},
        {ui->Button3, &TForm1::Button3Click},
        {ui->Button4, &TForm1::Button4Click},
        {ui->Button5, &TForm1::Button5Click}};
    for (const auto &[button, handler] : keys)
    {
        connect(button, &QPushButton::clicked, ui->Edit1,
                [this, button = button, handler = handler] { (this->*handler)(button); });
    }
}

void TForm1::RunKey(const std::function<void()> &key)
{
    bool reported = false;
    try
    {
        key();
    }
    catch (...)
    {
        report_(std::current_exception());
        reported = true;
    }
    // What the key left on the display, where the focus is not: the result after "=". After an
    // error box, once the window is active again and its focus has been told.
    const QString shown = ui->Edit1->text();
    if (shown.isEmpty())
    {
        return;
    }
    if (reported && !isActiveWindow())
    {
        to_announce_ = shown;
        return;
    }
    announcement_->Announce(shown);
}

std::string TForm1::Text() const
{
    return ui->Edit1->text().toStdString();
}

void TForm1::SetText(std::string_view text)
{
    ui->Edit1->Display(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QFont TForm1::FontFor(const QScreen &screen)
{
    QFont face = QGuiApplication::font();
    // The first family of the list that the font database has, alone: Qt then asks the font
    // configuration for fallbacks only when a text needs a character that the face lacks,
    // where for a list it sorts them at once for the first family, and for the first that is
    // installed too (two FcFontSort calls at start-up: docs/measurements.md). The database
    // matches the names as Qt's font matching does, localized names included.
    face.setFamilies(kFontFamilies);
    for (const QString &family : kFontFamilies)
    {
        if (QFontDatabase::isSmoothlyScalable(family))
        {
            face.setFamilies({family});
            break;
        }
    }
    face.setPixelSize(placement::Scaled(kDesignedTextHeight, screen));
    return face;
}

void TForm1::ScaleToScreen()
{
    // Each edge moves by the ratio of the scaled font's text height to the designed one, so a
    // control's size follows from its rounded edges. At 96 dpi with VL PGothic the ratio is 1.
    const int textHeight = fontMetrics().height();
    for (QWidget *control : {static_cast<QWidget *>(ui->Edit1), static_cast<QWidget *>(ui->Button1),
                             static_cast<QWidget *>(ui->Button2), static_cast<QWidget *>(ui->Button3),
                             static_cast<QWidget *>(ui->Button4), static_cast<QWidget *>(ui->Button5)})
    {
        const QRect designed = control->geometry();
        const auto scaled = [textHeight](int edge)
        {
            return placement::MulDiv(edge, textHeight, kDesignedTextHeight);
        };
        const int left = scaled(designed.x());
        const int top = scaled(designed.y());
        control->setGeometry(left, top, scaled(designed.x() + designed.width()) - left,
                             scaled(designed.y() + designed.height()) - top);
    }
    // The field's height is its font's cell height and the room of its sunken frame.
    ui->Edit1->resize(ui->Edit1->width(), ui->Edit1->minimumSizeHint().height());

    // The scrolled area reaches the controls' right and bottom edges.
    const QRect extent = ui->ClientArea->childrenRect();
    ui->ClientArea->resize(extent.x() + extent.width(), extent.y() + extent.height());
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt gives the focus back after it has told the window's activation: the announcement
    // follows both.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !to_announce_.isEmpty())
    {
        QMetaObject::invokeMethod(
            this, [this, text = std::exchange(to_announce_, QString())] { announcement_->Announce(text); },
            Qt::QueuedConnection);
    }
}
