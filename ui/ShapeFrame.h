#pragma once

#include <QWidget>

namespace vortana::ui {

// A drawn outline around a group of controls. It takes no mouse input, so a
// press on it reaches the screen below (the background drag still works).
class ShapeFrame : public QWidget
{
    Q_OBJECT
public:
    enum class Shape
    {
        Rectangle,
        Square,
        Oval,
        Circle,
        RoundedRectangle,
        RoundedSquare
    };

    explicit ShapeFrame(QWidget *parent = nullptr);

    Shape shape() const { return m_shape; }
    void setShape(Shape shape);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape = Shape::Rectangle;
    int m_borderWidth = 1;
};

} // namespace vortana::ui
