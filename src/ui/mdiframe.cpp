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

#include <cmath>

namespace ui {

Workspace::Workspace(QWidget* parent) : QMdiArea(parent), back_(sysColor(kAppWorkspace))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void Workspace::setPicture(Picture picture)
{
    picture_ = std::move(picture);
    cache_ = QPixmap();
    cachePart_ = QRect();
    viewport()->update();
}

void Workspace::setBackColor(const QColor& c)
{
    back_ = c;
    cache_ = QPixmap();  // it holds the back colour where the picture is transparent
    viewport()->update();
}

QRectF Workspace::pictureRect() const
{
    if (!picture_)
        return {};
    const QSizeF size = picture_->logicalSize(logicalDpiX());
    const QSizeF area = viewport()->size();
    // Whole pixels, so that the picture's part drawn before fits exactly after a resize.
    return {QPointF(std::floor((area.width() - size.width()) / 2), std::floor((area.height() - size.height()) / 2)),
            size};
}

void Workspace::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    p.fillRect(e->rect(), back_);
    if (!picture_)
        return;
    const QRectF full = pictureRect();
    const QRect visible = full.toAlignedRect().intersected(viewport()->rect());
    if (visible.isEmpty())
        return;
    const qreal dpr = viewport()->devicePixelRatioF();
    const QPoint origin = full.topLeft().toPoint();
    const QRect shown = visible.translated(-origin);
    if (cache_.isNull() || !cachePart_.contains(shown) || cacheSize_ != full.size()
        || !qFuzzyCompare(cache_.devicePixelRatio(), dpr)) {
        // A large picture is drawn only in part, and once: the centred part that a viewport as
        // large as the screen shows, which every smaller one shows a part of as it is resized.
        const QSize screen = viewport()->screen() ? viewport()->screen()->size() : QSize();
        const QSize span = viewport()->size().expandedTo(screen);
        const QRect whole(QPoint(0, 0), full.size().toSize().expandedTo(QSize(1, 1)));
        QRect part(QPoint(0, 0), span.boundedTo(whole.size()));
        part.moveCenter(whole.center());
        part = part.intersected(whole).united(shown);
        cache_ = QPixmap::fromImage(renderPicturePart(*picture_, full.size(), part, dpr, back_));
        cachePart_ = part;
        cacheSize_ = full.size();
    }
    const QRect source = shown.translated(-cachePart_.topLeft());
    p.drawPixmap(QRectF(visible), cache_, QRectF(QPointF(source.topLeft()) * dpr, QSizeF(source.size()) * dpr));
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
