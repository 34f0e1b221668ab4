// The number, vector, text and colour fields on real widgets: typing, label drags, validation.
#include "QColorField.h"
#include "QFloatField.h"
#include "QNullableTextField.h"
#include "QTextField.h"
#include "QVector3Field.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace
{
// The tests compare whole style sheets, so a field has to set exactly these texts. Red marks
// refused text, while no border covers both accepted and empty text.
const QString RedBorder = QStringLiteral("border: 1px solid red;");
const QString NoBorder = QStringLiteral("border: none;");

// A vector field contains several number fields, so pass one of its components here, as the vector
// test does.
QLineEdit* Input(QWidget& field)
{
    return field.findChild<QLineEdit*>(QStringLiteral("inputText"));
}

// Sends a mouse event to `target` at the global x coordinate `globalX`.
void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, int globalX)
{
    // Label drags are horizontal, so y stays fixed. The local position is derived from the global
    // one to keep the two consistent, whichever of them a field reads.
    const QPointF global(globalX, 300);
    // Follows Qt's convention: the held buttons describe the state after the event, so a release
    // holds none. A move is caused by no button but still reports the one being held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, target->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// `expected` is the start value 1.0 plus a tenth per pixel: 25 pixels give 1.0 + 2.5 = 3.5, and
// -25 give 1.0 - 2.5 = -1.5.
struct DragCase
{
    const char* name;
    int pixels;
    double expected;
};

class FloatFieldDragTest : public ::testing::TestWithParam<DragCase>
{
};
}  // namespace

TEST_P(FloatFieldDragTest, LabelDragMovesTheValueATenthPerPixel)
{
    QFloatField field;
    field.setValue(1.0);
    QSignalSpy changed(&field, &QFloatField::ValueChanged);
    auto* label = field.findChild<QLabel*>(QStringLiteral("label"));

    SendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, 500);
    SendMouse(label, QEvent::MouseMove, Qt::LeftButton, 500 + GetParam().pixels);
    // Released at the same x as the last move, so the release adds no distance of its own.
    SendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, 500 + GetParam().pixels);

    EXPECT_DOUBLE_EQ(field.value(), GetParam().expected);
    ASSERT_FALSE(changed.isEmpty());
    // The signal carries a float while value() returns a double, so the expected number is
    // narrowed before comparing. Only the last announcement is checked, because a drag may
    // announce more than once.
    EXPECT_FLOAT_EQ(changed.last().at(0).toFloat(), static_cast<float>(GetParam().expected));
    // Qt keeps override cursors on a stack. A null result means that each cursor set during the
    // drag has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hidden cursor must come back on release";
}

// The last argument turns `name` into the suffix of the test name, so it must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drags, FloatFieldDragTest,
                         ::testing::Values(DragCase{"Right", 25, 3.5}, DragCase{"Left", -25, -1.5}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FloatFieldTest, RightButtonOnTheLabelDoesNotDrag)
{
    QFloatField field;
    field.setValue(1.0);
    auto* label = field.findChild<QLabel*>(QStringLiteral("label"));
    SendMouse(label, QEvent::MouseButtonPress, Qt::RightButton, 500);
    // With a drag under way, these 40 pixels would bring the value to 5.0.
    SendMouse(label, QEvent::MouseMove, Qt::RightButton, 540);
    EXPECT_DOUBLE_EQ(field.value(), 1.0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FloatFieldTest, TypedNumberIsAnnouncedOnce)
{
    QFloatField field;
    field.show();
    QSignalSpy changed(&field, &QFloatField::ValueChanged);
    // One key press is one edit, so a single announcement is expected.
    QTest::keyClicks(Input(field), QStringLiteral("7"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FLOAT_EQ(changed.at(0).at(0).toFloat(), 7.0f);
    EXPECT_DOUBLE_EQ(field.value(), 7.0);
}

TEST(FloatFieldTest, TextThatIsNoUsableNumberKeepsTheLastValue)
{
    // "nan" and "inf" parse as doubles, yet no engine value can hold them.
    for (const QString& text : {QStringLiteral("-"), QStringLiteral("nan"), QStringLiteral("inf")})
    {
        QFloatField field;
        field.setValue(2.0);
        QSignalSpy changed(&field, &QFloatField::ValueChanged);
        // setText puts in the whole text as one edit, so the field judges "nan" as such and not
        // its first letters.
        Input(field)->setText(text);
        EXPECT_TRUE(changed.isEmpty()) << text.toStdString();
        EXPECT_DOUBLE_EQ(field.value(), 2.0) << text.toStdString();
        EXPECT_EQ(Input(field)->styleSheet(), RedBorder) << text.toStdString();

        // Empty text is not treated as an error: the red border goes, yet the value stays 2.0 and
        // nothing is announced.
        Input(field)->clear();
        EXPECT_TRUE(changed.isEmpty()) << text.toStdString();
        EXPECT_DOUBLE_EQ(field.value(), 2.0) << text.toStdString();
        EXPECT_EQ(Input(field)->styleSheet(), NoBorder) << text.toStdString();
    }
}

TEST(FloatFieldTest, RefusedTextGivesWayToTheKeptValueWhenTheFieldIsLeft)
{
    // "-" and "nan" are refused as numbers, while "0" is readable and fails only the rule set
    // below. Both kinds of refusal must end the same way.
    for (const QString& text : {QStringLiteral("-"), QStringLiteral("nan"), QStringLiteral("0")})
    {
        QFloatField field;
        field.SetValueRule([](double value) { return value != 0.0; });
        field.setValue(2.0);
        QSignalSpy changed(&field, &QFloatField::ValueChanged);
        Input(field)->setText(text);
        EXPECT_EQ(Input(field)->styleSheet(), RedBorder) << text.toStdString();

        // Sending the focus event directly makes the test independent of whether its window is
        // active.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(Input(field), &leave);
        EXPECT_EQ(Input(field)->text(), QStringLiteral("2")) << text.toStdString();
        EXPECT_EQ(Input(field)->styleSheet(), NoBorder) << text.toStdString();
        EXPECT_DOUBLE_EQ(field.value(), 2.0) << text.toStdString();
        // Putting "2" back is itself a text change in the input, and it must not be announced as
        // an edit.
        EXPECT_TRUE(changed.isEmpty()) << text.toStdString();
    }
}

TEST(FloatFieldTest, ALabelDragSkipsRefusedValues)
{
    QFloatField field;
    field.SetValueRule([](double value) { return value != 0.0; });
    field.setValue(1.0);
    QSignalSpy changed(&field, &QFloatField::ValueChanged);
    auto* label = field.findChild<QLabel*>(QStringLiteral("label"));
    SendMouse(label, QEvent::MouseButtonPress, Qt::LeftButton, 500);
    // Ten pixels to the left make 1.0 - 1.0 = 0, which the rule refuses, so the field stays at
    // 1.0.
    SendMouse(label, QEvent::MouseMove, Qt::LeftButton, 490);
    EXPECT_DOUBLE_EQ(field.value(), 1.0) << "zero is refused";
    EXPECT_TRUE(changed.isEmpty());
    // Now 15 pixels left of the press: 1.0 - 1.5 = -0.5. The refused stretch still counts. Adding
    // just the last 5 pixels to the kept 1.0 would give 0.5, and a drag in small steps could never
    // get past zero.
    SendMouse(label, QEvent::MouseMove, Qt::LeftButton, 485);
    SendMouse(label, QEvent::MouseButtonRelease, Qt::LeftButton, 485);
    EXPECT_DOUBLE_EQ(field.value(), -0.5);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_FLOAT_EQ(changed.last().at(0).toFloat(), -0.5f);
}

TEST(FloatFieldTest, ShowsTheShortestTextOfTheFloatWithAtMostFourDecimalsUntilEdited)
{
    struct Case
    {
        double value;
        QString shown;
        QString editing;  // reads back to the same float
    };
    // `shown` rounds to four decimals and drops trailing zeros, so 0.99999 becomes "1". `editing`
    // is the shortest text that gives the same float, so a third becomes "0.33333334". Very small
    // and very large numbers use an exponent in both: 0.000001 would otherwise be shown as 0.
    // Negative zero loses its sign.
    const Case cases[]{
        {0.1, "0.1", "0.1"},
        {1.0 / 3.0, "0.3333", "0.33333334"},
        {2.0 / 3.0, "0.6667", "0.6666667"},
        {12.5, "12.5", "12.5"},
        {-0.00012345, "-0.0001", "-0.00012345"},
        {0.99999, "1", "0.99999"},
        {1234567.0, "1234567", "1234567"},
        {0.000001, "1e-06", "1e-06"},
        {3.0e12, "3e+12", "3e+12"},
        {-0.0, "0", "0"},
        {45.0, "45", "45"},
    };
    QFloatField field;
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    for (const Case& c : cases)
    {
        const std::string name = std::to_string(c.value);
        field.setValue(c.value);
        EXPECT_EQ(Input(field)->text(), c.shown) << name;
        // Compared exactly and as a double: the field must hand back the number it was given, not
        // one read from its text.
        EXPECT_EQ(field.value(), c.value) << name << ": the rounding is only shown";

        // Gaining focus swaps the rounded text for the precise one, so that an edit starts from
        // the real value. Losing focus swaps it back.
        QFocusEvent enter(QEvent::FocusIn);
        QApplication::sendEvent(Input(field), &enter);
        EXPECT_EQ(Input(field)->text(), c.editing) << name;
        // Four decimals would fail here: "0.3333" does not read back to the float nearest to a
        // third.
        EXPECT_EQ(Input(field)->text().toFloat(), static_cast<float>(c.value)) << name;
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(Input(field), &leave);
        EXPECT_EQ(Input(field)->text(), c.shown) << name;
        EXPECT_EQ(field.value(), c.value) << name << ": entering and leaving changes nothing";
    }
}

TEST(FloatFieldTest, ShowingAndLeavingAFieldAnnouncesNoRoundedValue)
{
    QFloatField field;
    field.setValue(1.0 / 3.0);
    QSignalSpy changed(&field, &QFloatField::ValueChanged);
    QFocusEvent enter(QEvent::FocusIn);
    QApplication::sendEvent(Input(field), &enter);
    QFocusEvent leave(QEvent::FocusOut);
    // Entering and leaving both rewrite the input's text. If either change were taken as typing,
    // the value would become 0.33333334 or 0.3333.
    QApplication::sendEvent(Input(field), &leave);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(field.value(), 1.0 / 3.0);
}

TEST(FloatFieldTest, ALongLabelIsShownWholeAtTheFieldsWidestExtent)
{
    for (const char* text : {"Speed", "Rotation Speed", "Movement Speed", "Start Position (0-1)"})
    {
        QFloatField field;
        field.setLabelText(QString::fromLatin1(text));
        // Tests the most favourable width: at its maximum the field must have room for the full
        // label and for at least 90 pixels of number.
        field.resize(field.maximumWidth(), field.height());
        field.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
        const auto* label = field.findChild<QLabel*>(QStringLiteral("label"));
        // A label narrower than its size hint would have its text cut off.
        EXPECT_GE(label->width(), label->sizeHint().width()) << text;
        EXPECT_GE(field.findChild<QLineEdit*>()->width(), 90) << text << ": the number keeps its room";
    }
}

TEST(Vector3FieldTest, ATypedComponentAnnouncesTheWholeVector)
{
    QVector3Field field;
    field.show();
    field.SetValue({1.0f, 2.0f, 3.0f});
    QSignalSpy changed(&field, &QVector3Field::ValueChanged);
    auto* y = field.findChild<QFloatField*>(QStringLiteral("yField"));
    // Clearing leaves the component at 2 and announces nothing, so the one announcement counted
    // below comes from the typed digit.
    Input(*y)->clear();
    QTest::keyClicks(Input(*y), QStringLiteral("5"));
    ASSERT_EQ(changed.count(), 1);
    // The signal carries all three components: y is the new 5, while x and z keep the values set
    // before.
    EXPECT_EQ(changed.at(0).at(0).value<ZelvarEngine::Vector3>(), ZelvarEngine::Vector3(1.0f, 5.0f, 3.0f));
    EXPECT_EQ(field.GetValue(), ZelvarEngine::Vector3(1.0f, 5.0f, 3.0f));
}

TEST(TextFieldTest, WithoutARuleEveryEditIsValid)
{
    QTextField field;
    field.show();
    QSignalSpy changed(&field, &QTextField::ValueChanged);
    QTest::keyClicks(Input(field), QStringLiteral("ab"));
    // One announcement per key. Its argument is not the text but whether the text is valid, so a
    // listener has to ask the field for the text.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_TRUE(changed.at(1).at(0).toBool());
    EXPECT_STREQ(field.GetValue(), "ab");
}

TEST(TextFieldTest, RuleIsAppliedAtOnceAndOnEveryEdit)
{
    QTextField field(nullptr, QStringLiteral("a/b"));
    QSignalSpy changed(&field, &QTextField::ValueChanged);
    // Setting the rule judges the text already present. "a/b" contains a slash, so the field
    // announces false without any edit.
    field.SetValidator([](const QString& text) { return !text.contains('/'); });
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toBool());
    EXPECT_EQ(Input(field)->styleSheet(), RedBorder);

    Input(field)->setText(QStringLiteral("ab"));
    EXPECT_TRUE(changed.last().at(0).toBool());
    EXPECT_EQ(Input(field)->styleSheet(), NoBorder);
    Input(field)->clear();
    // An empty text field gives a null pointer, not an empty string, so callers must check before
    // using it as a C string.
    EXPECT_EQ(field.GetValue(), nullptr);
}

TEST(NullableTextFieldTest, HasAValueOnlyWhileChecked)
{
    QNullableTextField field;
    field.show();
    auto* box = field.findChild<QCheckBox*>(QStringLiteral("labelBox"));
    EXPECT_EQ(field.GetValue(), nullptr);
    EXPECT_FALSE(Input(field)->isVisible());

    box->setChecked(true);
    EXPECT_TRUE(Input(field)->isVisible());
    // Unlike QTextField, a checked field gives "" for empty text. Null is kept for the unchecked
    // state, so the two cases can be told apart.
    EXPECT_STREQ(field.GetValue(), "");
    Input(field)->setText(QStringLiteral("name"));
    EXPECT_STREQ(field.GetValue(), "name");

    box->setChecked(false);
    EXPECT_EQ(field.GetValue(), nullptr);
}

TEST(NullableTextFieldTest, UncheckingAnInvalidTextReportsValid)
{
    QNullableTextField field;
    field.show();
    auto* box = field.findChild<QCheckBox*>(QStringLiteral("labelBox"));
    box->setChecked(true);
    field.SetValidator([](const QString& text) { return !text.isEmpty(); });
    // Attached after the rule is set, so a report made on setting it is not counted. The two
    // expected below are "x", which is valid, and the cleared text, which is not.
    QSignalSpy changed(&field, &QNullableTextField::ValueChanged);
    Input(field)->setText(QStringLiteral("x"));
    Input(field)->clear();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.last().at(0).toBool());

    // An unchecked field has no value to judge, so it must report valid although the rule refuses
    // the empty text. Otherwise a form could stay blocked by an input the user can no longer see.
    box->setChecked(false);
    EXPECT_TRUE(changed.last().at(0).toBool());
    EXPECT_FALSE(Input(field)->isVisible());
}

namespace
{
// Clicks the swatch of `field` and answers the colour dialog: with `chosen`, or cancels when
// `chosen` is invalid. Returns the dialog's title.
QString ClickSwatchAndAnswer(QColorField& field, const QColor& chosen)
{
    QString title;
    // The answer has to be scheduled before the click, because the click does not return while the
    // modal dialog is open. The timer fires inside the dialog's own event loop, and the captured
    // references are still valid there since this function is waiting in the click.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                           // Inside the lambda this leaves only the lambda, so without a dialog
                           // the function goes on and returns an empty title.
                           ASSERT_NE(dialog, nullptr);
                           title = dialog->windowTitle();
                           if (chosen.isValid())
                           {
                               dialog->setCurrentColor(chosen);
                               dialog->accept();
                           }
                           else
                           {
                               dialog->reject();
                           }
                       });
    auto* swatch = field.findChild<QWidget*>(QStringLiteral("textureArea"));
    QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
    return title;
}
}  // namespace

TEST(ColorFieldTest, SwatchClickAnnouncesTheChosenColour)
{
    QColorField field(nullptr, QStringLiteral("Color"));
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    QSignalSpy changed(&field, &QColorField::ValueChanged);
    // The spy is already attached here, so an announcement made by SetValue would be caught.
    field.SetValue({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(changed.isEmpty()) << "showing a colour announces nothing";

    EXPECT_EQ(ClickSwatchAndAnswer(field, QColor(0, 0, 255, 128)), QStringLiteral("Select Color"));
    ASSERT_EQ(changed.count(), 1);
    const auto color = changed.at(0).at(0).value<ZelvarEngine::Color>();
    EXPECT_FLOAT_EQ(color.b, 1.0f);
    // Colour channels run from 0 to 1, so an alpha of 128 arrives as about 0.502. The tolerance
    // allows for rounding inside the dialog's colour conversion.
    EXPECT_NEAR(color.a, 128.0f / 255.0f, 1e-3);

    // A default-constructed QColor is invalid, which makes the helper cancel the dialog. The blue
    // chosen before must remain.
    ClickSwatchAndAnswer(field, QColor());
    EXPECT_EQ(changed.count(), 1) << "a cancelled dialog changes nothing";
    EXPECT_FLOAT_EQ(field.GetValue().b, 1.0f);
}
