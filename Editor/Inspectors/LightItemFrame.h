// The frame every light item shares: a title with a "Remove" button, the item's fields and a
// closing line. Each field shows the light's value and writes its edits back through a setter.
#pragma once

#include <ZelvarEngine/Math/Color.h>
#include <ZelvarEngine/Math/Vector3.h>

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

class LightItemFrame : public QWidget
{
public:
    explicit LightItemFrame(QWidget* parent);

protected:
    void SetTitle(const QString& title);
    QPushButton* RemoveButton() const { return m_removeButton; }

    // Each field is filled without announcing, so showing a light never rewrites it; an edit
    // goes through `write` and then marks the scene changed.
    void AddColorField(const QString& label, const ZelvarEngine::Color& value,
                       std::function<void(const ZelvarEngine::Color&)> write);
    void AddVectorField(const QString& label, const ZelvarEngine::Vector3& value,
                        std::function<void(const ZelvarEngine::Vector3&)> write);
    void AddFloatField(const QString& label, float value, std::function<void(float)> write);
    // Ends the item with a horizontal sunken line; called after its last field.
    void CloseItem();

private:
    QVBoxLayout* m_layout;
    QLabel* m_title;
    QPushButton* m_removeButton;
};
