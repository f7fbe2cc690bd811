#include "app/error_box.h"

#include "ui/placement.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

#include <algorithm>
#include <memory>

namespace
{

// The stop icon's size at 96 dpi: 32 pixels, a message box's icon on Windows and the largest
// rendering of Qt's own icon up to Qt 6.6 (later ones render it at the 48 pixels of the Fusion
// style's message box).
constexpr int kIconSize = 32;
// The gap between the icon and the message, at 96 dpi: Qt's message box has 7 pixels.
constexpr int kIconGap = 7;
// The message stays on one line up to half the screen's width, but no more than this; longer
// ones wrap (Qt's message box's soft limit, in pixels at every density).
constexpr int kOneLineWidth = 500;
// Nor is the box narrower than its caption in the title bar's font, with this much for the frame's
// buttons, or wider than the screen's available width less this (1,000 pixels at most; on a
// screen of 1,024 pixels or less, the whole width): Qt's message box's limits.
constexpr int kCaptionRoom = 50;
constexpr int kScreenLess = 480;
constexpr int kWidestBox = 1000;
constexpr int kSmallScreen = 1024;
// The text area is at least this wide, at 96 dpi: the width of a wrapped message.
constexpr int kTextAreaWidth = 500;

// The box is an alert for a screen reader, as Qt presents its own message box: its caption is
// its name, its message its value (and, set by the box, its description).
class TAccessibleErrorBox : public QAccessibleWidget
{
public:
    explicit TAccessibleErrorBox(TErrorBox *box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        // Without a caption, the message names the box.
        if (kind == QAccessible::Value || (kind == QAccessible::Name && text.isEmpty()))
        {
            return static_cast<const TErrorBox *>(widget())->Message();
        }
        return text;
    }
};

QAccessibleInterface *AccessibleErrorBox(const QString & /*className*/, QObject *object)
{
    if (auto *box = qobject_cast<TErrorBox *>(object))
    {
        return new TAccessibleErrorBox(box);
    }
    return nullptr;
}

} // namespace

TErrorBox::TErrorBox(const QString &caption, const QString &text, QWidget *owner)
    : QDialog(owner, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      message_(text)
{
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(AccessibleErrorBox), true);

    setWindowTitle(caption);
    setModal(true);

    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("ErrorIcon"));
    icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Plain text: "'<b>1</b>' は…" is what the user typed, not markup.
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("ErrorMessage"));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    label_->setText(text);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    OkButton()->setDefault(true);

    grid_ = new QGridLayout(this);
    gap_ = new QSpacerItem(kIconGap, 1, QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid_->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
    grid_->addItem(gap_, 0, 1, 2, 1);
    grid_->addWidget(label_, 0, 2, 1, 1);
    grid_->addWidget(buttons_, 2, 0, 1, grid_->columnCount());
    // The box sizes itself (Fit).
    grid_->setSizeConstraint(QLayout::SetNoConstraint);

    // What a screen reader reads of the box: the message as its description, and the stop icon
    // by its name, not as an unnamed image. Orca 48 and later read an alert's description, or
    // else those of its labels that relate to nothing and have three blank-separated words,
    // which no Japanese message has. Orca 43 reads such labels of any length and the description
    // too: the icon is the message's label (without a text, it gets no mnemonic), so that the
    // message relates to it and is read once.
    setAccessibleDescription(text);
    icon_->setAccessibleName(tr("Error"));
    icon_->setBuddy(label_);
    ApplyStyle();
    OkButton()->setFocus();
}

QPushButton *TErrorBox::OkButton() const
{
    return buttons_->button(QDialogButtonBox::Ok);
}

QString TErrorBox::CopyText() const
{
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + windowTitle() + u'\n' + rule + message_ + u'\n' + rule + OkButton()->text() +
           QStringLiteral("   \n") + rule;
}

void TErrorBox::ApplyStyle()
{
    // The toolkit's scaling is off for the process (the window scales itself), and the style
    // scales its margins and spacing but not the icon, which QIcon never renders larger than it
    // has it.
    const QIcon stop = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
    const int side = placement::Scaled(kIconSize, *this);
    QPixmap pixmap = stop.pixmap(side);
    if (pixmap.height() < side)
    {
        pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    icon_->setPixmap(pixmap);
    gap_->changeSize(placement::Scaled(kIconGap, *this), 1, QSizePolicy::Fixed, QSizePolicy::Fixed);
    label_->setTextInteractionFlags(Qt::TextInteractionFlags(
        style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)));
    buttons_->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this) != 0);
    grid_->invalidate();
}

int TErrorBox::MinimumWidth()
{
    grid_->activate();
    return grid_->totalMinimumSize().width();
}

QSize TErrorBox::SizeForLabel()
{
    const int screen = placement::DialogRoom(*this, placement::TRoomFor::Screen).width();
    const int widest = screen <= kSmallScreen ? screen : std::min(screen - kScreenLess, kWidestBox);
    // On one line where it fits in half the screen, else wrapped at blanks.
    label_->setWordWrap(false);
    int width = MinimumWidth();
    if (width > std::min(screen / 2, kOneLineWidth))
    {
        label_->setWordWrap(true);
        width = std::max(std::min(screen / 2, kOneLineWidth), MinimumWidth());
    }
    const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
    width = std::min(std::max(width, caption.horizontalAdvance(windowTitle()) + kCaptionRoom), widest);
    grid_->activate();
    const int height =
        grid_->hasHeightForWidth() ? grid_->totalHeightForWidth(width) : grid_->totalMinimumSize().height();
    // The label laid out at that size, to be measured (LabelShowsAll): the window system may still
    // have the box at another, such as the 100 x 30 of QWidget's default at which its window was
    // made, where a window manager answers a request that it does not grant yet with the window's
    // geometry.
    grid_->setGeometry(QRect(0, 0, width, height));
    return {width, height};
}

bool TErrorBox::LabelShowsAll() const
{
    // The label wraps at blanks; a word longer than a line would run past its edge and out of
    // sight.
    const QRect shown = label_->contentsRect();
    QTextDocument layout;
    layout.setDocumentMargin(0);
    layout.setDefaultFont(label_->font());
    layout.setPlainText(message_);
    layout.setTextWidth(shown.width());
    return layout.idealWidth() <= shown.width() + 1 && layout.size().height() <= shown.height() + 1;
}

void TErrorBox::Fit()
{
    const QRect room = placement::DialogRoom(*this, placement::TRoomFor::Client);
    if (text_area_ == nullptr)
    {
        const QSize size = SizeForLabel();
        if (size.width() <= room.width() && size.height() <= room.height() && LabelShowsAll())
        {
            setFixedSize(size); // the everyday box
        }
        else
        {
            ShowInTextArea(size.width());
        }
    }
    if (text_area_ != nullptr)
    {
        SizeTextArea(room);
    }
    // Sizing the box asked for its layout again: it is done.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

void TErrorBox::ShowInTextArea(int width)
{
    // The label keeps the message for no one, out of sight; the text area takes its place.
    text_area_width_ = std::max(width, placement::Scaled(kTextAreaWidth, *this));
    text_area_ = new QTextEdit(this);
    text_area_->setObjectName(QStringLiteral("ErrorText"));
    text_area_->setReadOnly(true);
    text_area_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_area_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_area_->installEventFilter(this);
    text_area_->setFixedSize(label_->size());
    label_->hide();
    delete grid_->replaceWidget(label_, text_area_);
    text_area_->show();
    OkButton()->setFocus();
}

void TErrorBox::SizeTextArea(const QRect &room)
{
    // As wide as the box was for the label, and at least a wrapped message's width at the density,
    // within the room; as high as the wrapped message, within the room, the rest scrolled.
    grid_->activate();
    const QSize around = grid_->totalMinimumSize() - text_area_->size();
    const int width = std::min(room.width(), text_area_width_) - around.width();
    const int frame = 2 * text_area_->frameWidth();
    // Measured on a document of the area's kind (its font and options), laid out for the area's
    // viewport as the area lays out its own (for the screen in general, under Windows, its lines
    // have another height).
    const std::unique_ptr<QTextDocument> wrapped(text_area_->document()->clone());
    wrapped->setPlainText(message_);
    wrapped->documentLayout()->setPaintDevice(text_area_->viewport());
    wrapped->setTextWidth(width - frame);
    const int wanted = qCeil(wrapped->size().height()) + frame;
    const int height = std::min(wanted, room.height() - around.height());
    text_area_->setFixedSize(width, height);
    // The message goes in once the area has its size, so that the area lays it out first at that
    // size: one laid out first at the label's, wider and higher, leaves the area's scroll bar with
    // the range of that layout where the message fits the new size (Qt 6.4 to 6.11).
    if (text_area_->document()->isEmpty())
    {
        text_area_->setPlainText(message_);
    }
    setFixedSize(around + text_area_->size());
}

bool TErrorBox::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible())
    {
        Fit();
    }
    return handled;
}

void TErrorBox::showEvent(QShowEvent *event)
{
    Fit();
    // A screen reader announces an alert as it comes up.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    QDialog::showEvent(event);
    if (!event->spontaneous())
    {
        setGeometry(placement::DialogGeometry(*this, size()));
    }
}

void TErrorBox::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
    {
        ApplyStyle();
    }
}

bool TErrorBox::eventFilter(QObject *watched, QEvent *event)
{
    // In the text area, Ctrl+C copies what is selected there, and the whole box when nothing is.
    if (watched == text_area_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy) &&
        !text_area_->textCursor().hasSelection())
    {
        QGuiApplication::clipboard()->setText(CopyText());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TErrorBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
    {
        QGuiApplication::clipboard()->setText(CopyText());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
