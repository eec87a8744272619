// A drag source in a process of its own, as a file manager is: its window
// (at the position given) starts a drag of one file when pressed, offering a
// copy or a move and proposing the move (with "move-only", offering the move
// alone), and prints what the drop target said was done ("copy", "move",
// "link" or "ignore"); it ends 3 s later.
// Usage: drag_source FILE X Y [move-only]
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class Source : public QWidget {
public:
    Source(QString file, Qt::DropActions offered) : file_(std::move(file)), offered_(offered) {}

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file_)});
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(offered_, Qt::MoveAction);
        const char *name = done == Qt::CopyAction   ? "copy"
                           : done == Qt::MoveAction ? "move"
                           : done == Qt::LinkAction ? "link"
                                                    : "ignore";
        QTextStream(stdout) << name << Qt::endl;
        // The target may still be fetching the dragged data after the drop;
        // the source serves it for a while, as a file manager would.
        QTimer::singleShot(3000, qApp, [] { QApplication::exit(0); });
    }

private:
    QString file_;
    Qt::DropActions offered_;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return 2;
    const bool moveOnly = argc == 5 && QString::fromLatin1(argv[4]) == QLatin1String("move-only");
    Source source(QString::fromLocal8Bit(argv[1]),
                  moveOnly ? Qt::DropActions(Qt::MoveAction) : Qt::CopyAction | Qt::MoveAction);
    source.setWindowFlag(Qt::FramelessWindowHint);
    source.setGeometry(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt(), 100, 80);
    source.show();
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
