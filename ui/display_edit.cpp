#include "ui/display_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringView>

namespace
{

// The text before its first CR or LF; the whole text when it has none.
QStringView FirstLine(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        if (text[i] == u'\n' || text[i] == u'\r')
        {
            return text.first(i);
        }
    }
    return text;
}

// Whether `action` of QLineEdit's standard menu is its Paste. Qt 6.4 gives the menu's actions no
// object names (later versions name it "edit-paste"); every version labels it with QLineEdit's own
// translation of "&Paste", followed by a tab and its key where the menu shows keys.
bool IsStandardPaste(const QAction *action)
{
    return action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
}

} // namespace

TDisplayEdit::TDisplayEdit(QWidget *parent) : QLineEdit(parent)
{
}

void TDisplayEdit::Display(const QString &text)
{
    setText(text);
    setCursorPosition(0);
}

std::optional<QString> TDisplayEdit::CutAtLineBreak(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    const QStringView line = FirstLine(text);
    if (line.size() == text.size())
    {
        return std::nullopt;
    }
    return line.toString();
}

void TDisplayEdit::InsertLine(const QString &line)
{
    if (!line.isEmpty() || hasSelectedText())
    {
        insert(line);
    }
}

void TDisplayEdit::PasteClipboard()
{
    if (const std::optional<QString> line = CutAtLineBreak(QClipboard::Clipboard))
    {
        InsertLine(*line);
    }
    else
    {
        paste();
    }
}

void TDisplayEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
    {
        // QLineEdit moves the caret on the key that Up and Down stand for.
        QKeyEvent caret(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                        event->modifiers(), event->text(), event->isAutoRepeat(), event->count());
        QLineEdit::keyPressEvent(&caret);
        event->setAccepted(caret.isAccepted());
        return;
    }
    if (event->matches(QKeySequence::Paste) && !isReadOnly())
    {
        // A paste key of KDE's scheme alone, which pastes the selection there (as QLineEdit has it).
        const bool selection =
            event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        if (const std::optional<QString> line =
                CutAtLineBreak(selection ? QClipboard::Selection : QClipboard::Clipboard))
        {
            InsertLine(*line);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TDisplayEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button inserts the X selection at the place that its press gave the caret.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection())
    {
        if (const std::optional<QString> line = CutAtLineBreak(QClipboard::Selection))
        {
            deselect();
            InsertLine(*line);
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TDisplayEdit::dropEvent(QDropEvent *event)
{
    const QString text = event->mimeData()->text();
    const QStringView line = FirstLine(text);
    if (isReadOnly() || line.size() == text.size())
    {
        QLineEdit::dropEvent(event);
        return;
    }
    // QLineEdit drops the text of the drop's data, and has no hook for the text it takes (as
    // QTextEdit has insertFromMimeData): its handler is given the drop with the first line as its
    // data and everything else as it was, so that it places the caret, selects and accepts as it
    // does for any text. The handler is called, the drop not sent again.
    QMimeData first;
    first.setText(line.toString());
    QDropEvent shortened(event->position(), event->possibleActions(), &first, event->buttons(),
                         event->modifiers());
    shortened.setDropAction(event->dropAction());
    shortened.setAccepted(event->isAccepted());
    QLineEdit::dropEvent(&shortened);
    event->setDropAction(shortened.dropAction());
    event->setAccepted(shortened.isAccepted());
}

void TDisplayEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // QLineEdit's own menu, as QLineEdit::contextMenuEvent shows it, with the field's Paste.
    QMenu *menu = createStandardContextMenu();
    TakeOverPaste(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TDisplayEdit::TakeOverPaste(QMenu *menu)
{
    // QLineEdit binds its Paste to its paste(), which is not virtual: the action is replaced by one
    // that looks the same. A read-only field's menu has no Paste.
    for (QAction *standard : menu->actions())
    {
        if (IsStandardPaste(standard))
        {
            auto *own = new QAction(standard->icon(), standard->text(), menu);
            own->setObjectName(standard->objectName());
            own->setEnabled(standard->isEnabled());
            connect(own, &QAction::triggered, this, &TDisplayEdit::PasteClipboard);
            menu->insertAction(standard, own);
            delete standard;
            return;
        }
    }
}
