#pragma once

#include "EngineModel.h"
#include "FrameSource.h"

#include <functional>

namespace vortana::test {

// What a course sets at a moment of the stream; the rest is the engine model's.
struct CarMoment
{
    double rpm = 0;
    int speedByte = 0; // the speed register: 2 km/h a step
    double injMs = 0;  // both banks
};

// A unit's frames following a course of engine speed, road speed and injection
// time, timed from the stream's first frame on the line's own clock: the frames
// go back to back, each taking its bytes at 960 a second.
class CarCourse : public ecusim::FrameSource
{
public:
    using Course = std::function<CarMoment(double seconds)>;

    explicit CarCourse(Course course) : m_course(std::move(course)) {}

    // A course that never changes.
    static Course Steady(CarMoment moment)
    {
        return [moment](double) { return moment; };
    }

    void beginStream(const QList<quint8> &registers) override;
    std::optional<qint64> gapBeforeNextUs() override { return 0; }
    QByteArray takeFrame(const QList<quint8> &registers) override;

private:
    Course m_course;
    ecusim::EngineModel m_engine;
    double m_seconds = 0;
};

} // namespace vortana::test
