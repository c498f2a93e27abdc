#include "ui/mdiframe.h"

#include "ui/form.h"
#include "ui/syscolor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace ui {

Workspace::Workspace(QWidget* parent) : QMdiArea(parent), back_(sysColor(kAppWorkspace))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void Workspace::setPicture(Picture picture)
{
    picture_ = std::move(picture);
    viewport()->update();
}

void Workspace::setBackColor(const QColor& c)
{
    back_ = c;
    viewport()->update();
}

QRectF Workspace::pictureRect() const
{
    if (!picture_)
        return {};
    const QSizeF size = picture_->logicalSize(logicalDpiX());
    const QSizeF area = viewport()->size();
    return {QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size};
}

void Workspace::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    p.fillRect(e->rect(), back_);
    if (!picture_)
        return;
    // Drawn straight into the window's own buffer, clipped to what needs painting: a copy of the
    // rendered picture would cost as much memory again as the window.
    p.setClipRegion(e->region());
    p.setRenderHint(QPainter::Antialiasing);
    picture_->render(p, pictureRect());
}

MdiFrame::MdiFrame() : area_(new Workspace(this))
{
    setCentralWidget(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, [this] { updateMenus(); });

    closeChild_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    connect(closeChild_, &QShortcut::activated, this, [this] {
        if (QMdiSubWindow* sw = area_->activeSubWindow())
            sw->close();
    });
    nextChild_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    connect(nextChild_, &QShortcut::activated, area_, &QMdiArea::activateNextSubWindow);
    updateFrameKeys();
    qApp->installEventFilter(this);
}

MdiFrame::~MdiFrame()
{
    qApp->removeEventFilter(this);
    // Destroying the children would report activations into a half-destroyed frame.
    area_->disconnect(this);
    menuBar()->clear();
    qDeleteAll(ownMenus_);
}

QMenu* MdiFrame::addOwnMenu(const QString& title)
{
    auto* m = new QMenu(title);
    ownMenus_.append(m);
    updateMenus();
    return m;
}

Form* MdiFrame::activeForm() const
{
    QMdiSubWindow* sw = area_->activeSubWindow();
    return sw ? qobject_cast<Form*>(sw->widget()) : nullptr;
}

QList<QMenu*> MdiFrame::currentMenus() const { return shown_; }

QMdiSubWindow* MdiFrame::adopt(Form* form)
{
    const Qt::WindowFlags flags = form->bareTitleBar()
        ? (Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        : (Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
           | Qt::WindowCloseButtonHint);
    QMdiSubWindow* sw = area_->addSubWindow(form, flags);
    sw->setAttribute(Qt::WA_DeleteOnClose);
    sw->setOption(QMdiSubWindow::RubberBandResize, false);
    sw->setWindowTitle(form->windowTitle());
    // The program's icon, unless the window brings its own.
    sw->setWindowIcon(form->testAttribute(Qt::WA_SetWindowIcon) ? form->windowIcon() : windowIcon());
    sw->adjustSize();
    sw->setFixedSize(sw->sizeHint());
    if (QMenu* sys = sw->systemMenu()) {
        // A fixed window has no Size or Maximize; the frame binds Ctrl+F4 itself.
        for (QAction* a : sys->actions()) {
            a->setShortcut({});
            const QString t = a->text().remove(u'&');
            if (t.startsWith(QLatin1String("Size")) || t.startsWith(QLatin1String("Maximize"))
                || t.startsWith(QLatin1String("Stay on")))
                sys->removeAction(a);
        }
    }
    connect(sw, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] { updateMenus(); });
    });
    connect(form, &Form::closing, this, [this] {
        QTimer::singleShot(0, this, [this] { updateMenus(); });
    });
    updateFrameKeys();
    return sw;
}

void MdiFrame::updateFrameKeys()
{
    const bool children = !area_->subWindowList().isEmpty();
    closeChild_->setEnabled(children);
    nextChild_->setEnabled(children);
}

void MdiFrame::updateMenus()
{
    updateFrameKeys();
    QList<QMenu*> wanted;
    if (Form* f = activeForm())
        wanted = f->menus();
    else if (area_->subWindowList().isEmpty())
        wanted = ownMenus_;
    else
        return;  // the frame lost activation; the last child's menus stay
    if (wanted == shown_)
        return;
    menuBar()->clear();
    for (QMenu* m : wanted)
        menuBar()->addMenu(m);
    shown_ = wanted;
}

bool MdiFrame::eventFilter(QObject* watched, QEvent* e)
{
    // A focused text box would take Ctrl+A and friends; the menu's shortcuts come first.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const QKeySequence seq(ke->keyCombination());
        for (QMenu* m : std::as_const(shown_))
            for (QAction* a : m->actions())
                if (a->isEnabled() && a->shortcut() == seq) {
                    e->ignore();
                    return true;
                }
    }
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace ui
