#include "app/ErrorBox.h"

#include "ui/Density.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <memory>

namespace
{

// The room kept free between the box's frame and the edges of the screen, at 96 dpi.
constexpr int kScreenMargin = 32;
// QMessageBox's width for a message that it wraps (its soft limit), at 96 dpi.
constexpr int kLongTextWidth = 500;

// QMessageBox's own children.
QLabel *MessageLabel(const QMessageBox *box)
{
    return box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
}

QLabel *IconLabel(const QMessageBox *box)
{
    return box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
}

// The stop icon's size at 96 dpi: 32 pixels, a message box's icon on Windows and the largest
// rendering of Qt's own icon up to Qt 6.6. Qt 6.7 and later have it at 16, 32 and 128 pixels
// and render it at the 48 pixels that the Fusion style asks for.
constexpr int kIconSizeAt96Dpi = 32;

// Keeps `rect` within `room`, moving it as little as it can.
QRect MovedInto(QRect rect, const QRect &room)
{
    rect.moveLeft(std::max(room.left(), std::min(rect.left(), room.right() - rect.width() + 1)));
    rect.moveTop(std::max(room.top(), std::min(rect.top(), room.bottom() - rect.height() + 1)));
    return rect;
}

} // namespace

TErrorBox::TErrorBox(const QString &caption, const QString &text, QWidget *owner)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner)
{
    // Qt::AutoText would take "'<b>1</b>' は…" for rich text.
    setTextFormat(Qt::PlainText);
    setDefaultButton(QMessageBox::Ok);
    // What a screen reader reads of the box: the message as its description, and the stop icon
    // by its name, not as an unnamed image. Orca 48 and later read an alert's description, or
    // else those of its labels that relate to nothing and have three blank-separated words,
    // which no Japanese message has. Orca 43 reads such labels of any length and the description
    // too: the icon is the message's label (without a text, it gets no mnemonic), so that the
    // message relates to it and is read once.
    setAccessibleDescription(text);
    IconLabel(this)->setAccessibleName(tr("Error"));
    IconLabel(this)->setBuddy(MessageLabel(this));
    ScaleToDensity();
}

QString TErrorBox::CopyText() const
{
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + windowTitle() + u'\n' + rule + text() + u'\n' + rule + QStringLiteral("OK   \n") + rule;
}

int TErrorBox::Dpi() const
{
    const QWidget *owner = parentWidget();
    return qRound((owner != nullptr ? owner->screen() : screen())->logicalDotsPerInchY());
}

QMargins TErrorBox::FrameMargins() const
{
    // The window manager frames the box as it framed its owner; the box's own frame is known
    // only once it is mapped.
    const QWidget *owner = parentWidget();
    const QWindow *window = owner != nullptr ? owner->window()->windowHandle() : windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

QRect TErrorBox::Room(bool outer) const
{
    const QWidget *owner = parentWidget();
    const QScreen *on = owner != nullptr ? owner->screen() : screen();
    const int margin = MulDiv(kScreenMargin, Dpi(), kDesignedDpi);
    const QRect room = on->availableGeometry().marginsRemoved(QMargins(margin, margin, margin, margin));
    return outer ? room : room.marginsRemoved(FrameMargins());
}

void TErrorBox::ScaleToDensity()
{
    // Qt's scaling is off for the process (the window scales itself), and the style scales its
    // margins and spacing but not the icon, which QIcon never renders larger than it has it.
    const int dpi = Dpi();
    const QIcon stop = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
    const int side = MulDiv(kIconSizeAt96Dpi, dpi, kDesignedDpi);
    QPixmap pixmap = stop.pixmap(side);
    if (pixmap.height() < side)
    {
        pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    IconLabel(this)->setPixmap(pixmap);

    // The gap between the icon and the text, a spacer of a fixed 7 pixels in QMessageBox's grid.
    for (int i = 0; i < layout()->count(); ++i)
    {
        if (QSpacerItem *gap = layout()->itemAt(i)->spacerItem())
        {
            const QSize designed = gap->sizeHint();
            gap->changeSize(MulDiv(designed.width(), dpi, kDesignedDpi), designed.height(),
                            QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
    }
    layout()->invalidate();
}

bool TErrorBox::LabelShowsAll() const
{
    // Qt wraps the label at blanks as far as the box may grow; a word longer than a line runs
    // past its edge and out of sight.
    const QLabel *label = MessageLabel(this);
    const QRect shown = label->contentsRect();
    QTextDocument layout;
    layout.setDocumentMargin(0);
    layout.setDefaultFont(label->font());
    layout.setPlainText(text());
    layout.setTextWidth(shown.width());
    return layout.idealWidth() <= shown.width() + 1 && layout.size().height() <= shown.height() + 1;
}

void TErrorBox::ShowInTextArea()
{
    text_area_ = new QTextEdit(this);
    text_area_->setObjectName(QStringLiteral("ErrorText"));
    text_area_->setReadOnly(true);
    text_area_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_area_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_area_->setPlainText(text());
    text_area_->installEventFilter(this);
    text_area_->setFixedSize(MessageLabel(this)->size());
    PutTextAreaInLabelsPlace();
    text_area_->show();
    button(QMessageBox::Ok)->setFocus();
}

void TErrorBox::PutTextAreaInLabelsPlace()
{
    // The label keeps the text (it is the box's text()), out of sight.
    QLabel *label = MessageLabel(this);
    auto *grid = static_cast<QGridLayout *>(layout());
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    label->hide();
    grid->addWidget(text_area_, row, column, rows, columns);
}

void TErrorBox::FitToScreen()
{
    // The box is measured at the size that it asked for (QMessageBox fixes it): the window system
    // can still report one from before, such as the 100 x 30 of QWidget's default at which the
    // window was made, where a window manager answers a request that it does not grant yet with
    // the window's geometry. A label laid out in that size is no measure of the message, and the
    // text area, once chosen, stays.
    if (size() != minimumSize() || size() != maximumSize())
    {
        return;
    }
    const QRect room = Room(false);
    if (text_area_ == nullptr)
    {
        const bool fits = width() <= room.width() && height() <= room.height();
        if (fits && LabelShowsAll())
        {
            return; // the everyday box, as QMessageBox lays it out
        }
        ShowInTextArea();
    }
    // As wide as QMessageBox made the box, and at least its width for a long text at the
    // density, within the room; as high as the wrapped message, within the room, the rest
    // scrolled.
    const QSize around = layout()->totalMinimumSize() - text_area_->size();
    const int wide = std::max(this->width(), MulDiv(kLongTextWidth, Dpi(), kDesignedDpi));
    const int width = std::min(room.width(), wide) - around.width();
    const int frame = 2 * text_area_->frameWidth();
    // Measured on a copy: the text area sets its own document's width to its viewport's.
    const std::unique_ptr<QTextDocument> wrapped(text_area_->document()->clone());
    wrapped->setTextWidth(width - frame);
    const int wanted = qCeil(wrapped->size().height()) + frame;
    const int height = std::min(wanted, room.height() - around.height());
    text_area_->setFixedSize(width, height);
    setFixedSize(around + text_area_->size());
}

void TErrorBox::Place()
{
    const QRect room = Room(true);
    const QMargins frame = FrameMargins();
    QRect outer = QRect(QPoint(), size()).marginsAdded(frame);
    const QWidget *owner = parentWidget();
    outer.moveCenter(owner != nullptr ? owner->window()->frameGeometry().center() : room.center());
    setGeometry(MovedInto(outer, room).marginsRemoved(frame));
}

bool TErrorBox::event(QEvent *event)
{
    const bool handled = QMessageBox::event(event);
    // QMessageBox sizes the box to its label again on every layout request.
    if (event->type() == QEvent::LayoutRequest && isVisible())
    {
        FitToScreen();
    }
    return handled;
}

void TErrorBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    FitToScreen();
    if (!event->spontaneous())
    {
        Place();
    }
}

void TErrorBox::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    // A new style has QMessageBox lay the box out afresh, with the style's icon.
    if (event->type() == QEvent::StyleChange)
    {
        ScaleToDensity();
        if (text_area_ != nullptr)
        {
            PutTextAreaInLabelsPlace();
        }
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
    return QMessageBox::eventFilter(watched, event);
}

void TErrorBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
    {
        QGuiApplication::clipboard()->setText(CopyText());
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}
