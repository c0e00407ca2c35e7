#include "OpenFailure.h"

namespace vortana::doctor {

OpenFailureReason ClassifyOpenFailure(const DeviceFacts &facts)
{
    const PortProblem problem = ClassifyPortProblem(facts);
    switch (problem.kind) {
    case PortProblem::Kind::Missing:
        return {Failure::NoDevice, problem.reason};
    case PortProblem::Kind::NoPermission:
        return {Failure::NoPermission, problem.reason};
    case PortProblem::Kind::Busy:
        return {Failure::PortBusy, problem.reason};
    case PortProblem::Kind::NotSerial:
        return {Failure::NotSerial, problem.reason};
    case PortProblem::Kind::Other:
        break;
    }
    return {Failure::OpenFailed, problem.reason};
}

} // namespace vortana::doctor
