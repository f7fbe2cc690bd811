// The reference for the start-up benchmark: a bare Qt Widgets window with the calculator's six
// controls at the same places, and nothing else. Qt's defaults everywhere: no font, no style,
// no scroll area, no density scaling. What it costs to start is the toolkit's floor.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(696, 480);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(168, 40, 121, 20);
    struct Key
    {
        const char *caption;
        int left;
        int top;
    };
    for (const Key key :
         {Key{"+", 104, 96}, Key{"-", 208, 96}, Key{"*", 296, 96}, Key{"/", 392, 96}, Key{"=", 352, 40}})
    {
        auto *button = new QPushButton(QString::fromLatin1(key.caption), &window);
        button->setGeometry(key.left, key.top, 75, 25);
    }
    window.show();
    return QApplication::exec();
}
