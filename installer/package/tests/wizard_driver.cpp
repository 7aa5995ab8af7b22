// A user who wants everything offered and otherwise takes the defaults:
// preloaded into the installer program by the end-to-end tests, it answers
// each message box with its default button, ticks every component when a
// page waits for a choice, and presses the wizard's Next button whenever it
// is offered and no work is going on. What it sees and does goes to the console, where the tests read
// it.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

void say(const QString& what) { std::fprintf(stderr, "wizard-driver: %s\n", what.toUtf8().constData()); }

QWidget* visibleTopLevel(const char* className)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->inherits(className))
            return widget;
    return nullptr;
}

void answerBox(QMessageBox* box)
{
    say(QStringLiteral("box: %1").arg(box->text()));
    QAbstractButton* button = box->defaultButton();
    if (!button)
        button = box->escapeButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        button->click();
    else
        box->reject();
}

void step()
{
    static QString lastTitle;
    if (auto* box = qobject_cast<QMessageBox*>(visibleTopLevel("QMessageBox"))) {
        answerBox(box);
        return;
    }
    QWidget* wizard = visibleTopLevel("QMainWindow");
    if (!wizard || QApplication::activeModalWidget())
        return;
    auto* caption = wizard->findChild<QLabel*>(QStringLiteral("tlCaption"));
    if (caption && caption->text() != lastTitle) {
        lastTitle = caption->text();
        say(QStringLiteral("page: %1").arg(lastTitle));
    }
    // A patient user: nothing is pressed while the page shows work going on.
    auto* progress = wizard->findChild<QWidget*>(QStringLiteral("fpProgress"));
    if (progress && progress->isVisible())
        return;
    auto* next = wizard->findChild<QPushButton*>(QStringLiteral("pbNext"));
    if (!next || !next->isVisible())
        return;
    // A page that waits for a choice gets every component ticked.
    for (QTreeWidget* list : wizard->findChildren<QTreeWidget*>()) {
        if (next->isEnabled() || !list->isVisible())
            continue;
        for (QTreeWidgetItemIterator it(list, QTreeWidgetItemIterator::NotChecked); *it; ++it) {
            const Qt::ItemFlags flags = (*it)->flags();
            if ((flags & Qt::ItemIsUserCheckable) && (flags & Qt::ItemIsEnabled)) {
                say(QStringLiteral("tick: %1").arg((*it)->text(0)));
                (*it)->setCheckState(0, Qt::Checked);
            }
        }
    }
    if (next->isEnabled()) {
        // What the page says, for whoever reads why a run went wrong.
        for (QLabel* label : wizard->findChildren<QLabel*>())
            if (label != caption && label->isVisible() && !label->text().trimmed().isEmpty())
                say(QStringLiteral("text: %1").arg(label->text().simplified()));
        say(QStringLiteral("press: %1").arg(next->text()));
        next->click();
    }
}

void startDriving()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, &step);
    timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriving)
