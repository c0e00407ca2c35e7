/*
 * Translates the program's own port classification into the report's failure classes and carries
 * its reason text along unchanged.
 */
#include "OpenFailure.h"

namespace vortana::doctor {

OpenFailureReason ClassifyOpenFailure(const DeviceFacts &facts)
{
    const link::PortProblem problem = link::ClassifyPortProblem(facts);
    switch (problem.kind) {
    case link::PortProblem::Kind::Missing:
        return {Failure::NoDevice, problem.reason};
    case link::PortProblem::Kind::NoPermission:
        return {Failure::NoPermission, problem.reason};
    case link::PortProblem::Kind::Busy:
        return {Failure::PortBusy, problem.reason};
    case link::PortProblem::Kind::NotSerial:
        return {Failure::NotSerial, problem.reason};
    // Has no class of its own in the report: it ends as OpenFailed below, still with its reason.
    case link::PortProblem::Kind::Other:
        break;
    }
    return {Failure::OpenFailed, problem.reason};
}

} // namespace vortana::doctor
