/*
 * Draws each speed-button picture in code on a 24-pixel transparent, antialiased pixmap. DrawnIcon
 * prepares the painter, and draw chooses the shapes for the Picture value, using shared helpers
 * for the block arrow and the ruled sheet.
 */
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{
constexpr int Size = 24;

void drawArrow(QPainter& p, bool up)
{
    QPainterPath arrow;
    // The triangle's tip is at y 3 for up and at y 21 for down; its base always runs across y 12.
    const int tip = up ? 3 : 21, base = 12;
    arrow.moveTo(12, tip);
    arrow.lineTo(3, base);
    arrow.lineTo(21, base);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(40, 110, 200));
    // The shaft fills the other half, y 12 to 21 under an up tip or y 3 to 12 above a down tip, so
    // it meets the base.
    p.fillRect(up ? QRect(8, 12, 8, 9) : QRect(8, 3, 8, 9), QColor(40, 110, 200));
}

void drawSheet(QPainter& p)
{
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 13, 19));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    // Rules fall at y 7, 10, 13 and 16; the next step, 19, passes 17 and ends the loop.
    for (int y = 7; y <= 17; y += 3)
        p.drawLine(8, y, 16, y);
}

// A sheet with a green arrow going into it (import) or out of it (export).
void drawSheetArrow(QPainter& p, bool inwards)
{
    drawSheet(p);
    QPainterPath arrow;
    // The shape reaches 13 pixels left of its tip. Inwards, the tip at x 14 sits inside the sheet
    // (x 5.5 to 18.5) with the tail at 1. Outwards, the tail at 10 starts inside the sheet and the
    // tip at 23 lies past its edge.
    const qreal tipX = inwards ? 14 : 23;
    arrow.moveTo(tipX, 14);
    arrow.lineTo(tipX - 7, 7);
    arrow.lineTo(tipX - 7, 11);
    arrow.lineTo(tipX - 13, 11);
    arrow.lineTo(tipX - 13, 17);
    arrow.lineTo(tipX - 7, 17);
    arrow.lineTo(tipX - 7, 21);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(30, 150, 60));
    p.drawPath(arrow);
}

void draw(QPainter& p, Picture picture)
{
    const QColor green(30, 150, 60), red(200, 40, 40), blue(40, 110, 200);
    switch (picture) {
    case Picture::Add:
        p.fillRect(QRect(10, 3, 4, 18), green);
        p.fillRect(QRect(3, 10, 18, 4), green);
        break;
    case Picture::Edit:
        p.setPen(QPen(QColor(200, 140, 30), 5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(6, 18, 18, 6);
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.drawLine(3, 21, 6, 18);
        break;
    case Picture::Delete:
        p.setPen(QPen(red, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
        break;
    case Picture::Up:
    case Picture::Down:
        drawArrow(p, picture == Picture::Up);
        break;
    case Picture::Import:
    case Picture::Export:
        drawSheetArrow(p, picture == Picture::Import);
        break;
    case Picture::Optimize:
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(2, 9, 20, 6);
        p.setPen(QPen(red, 2));
        p.drawLine(9, 6, 9, 18);
        p.drawLine(16, 6, 16, 18);
        break;
    case Picture::Exit:
        p.setPen(QPen(QColor(110, 70, 30), 2));
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(5, 3, 12, 18);
        p.setBrush(Qt::yellow);
        p.drawEllipse(QPoint(14, 12), 1, 1);
        break;
    case Picture::About:
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(2, 2, 20, 20);
        p.fillRect(QRect(11, 10, 3, 8), Qt::white);
        p.fillRect(QRect(11, 6, 3, 3), Qt::white);
        break;
    case Picture::Options:
        p.setPen(QPen(QColor(80, 80, 80), 3));
        // Four lines at 0, 45, 90 and 135 degrees, each through the centre, give eight spokes.
        for (int angle = 0; angle < 180; angle += 45) {
            // Saving and restoring makes each rotation start from the untransformed painter rather
            // than add to the last one.
            p.save();
            p.translate(12, 12);
            p.rotate(angle);
            p.drawLine(-10, 0, 10, 0);
            p.restore();
        }
        p.setBrush(QColor(180, 180, 180));
        p.drawEllipse(QPoint(12, 12), 6, 6);
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(12, 12), 2, 2);
        break;
    case Picture::Reference:
        drawSheet(p);
        break;
    }
}
} // namespace

QIcon DrawnIcon(Picture picture)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, picture);
    // Painting ends before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}
