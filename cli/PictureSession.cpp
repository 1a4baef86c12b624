/*
 * Loads the session file named by options.SessionFile and fills only the options the user left
 * unset: the formula, the start value the chosen plane needs, then nmax, centre and width from
 * that plane's saved picture state.
 */
#include "cli/PictureSession.h"

#include <utility>

#include "runtime/NumText.h"
#include "session/Session.h"

namespace orbitula::cli {

void TakeSessionDefaults(PictureOptions& options)
{
    const TSession session = LoadSessionFile(*options.SessionFile);
    const TSessionState& state = session.State;
    TPictureRequest& request = options.Request;
    StartTexts& start = options.Start;
    if (!options.FormulaGiven) request.Formula = state.View.Edit7;
    if (request.Plane == TPlane::C && !start.zRe) {
        start.zRe = state.OrbitStart.Re;
        start.zIm = state.OrbitStart.Im;
    }
    if (request.Plane == TPlane::Z && !start.cRe) {
        start.cRe = state.View.Edit3;
        start.cIm = state.View.Edit4;
    }
    if (!session.Pictures) return;
    const TPlaneState& plane = request.Plane == TPlane::C ? session.Pictures->C : session.Pictures->Z;
    if (!options.NmaxGiven) request.Nmax = session.Pictures->Nmax;
    // A plane saved in its overview leaves centre and width unset, although nmax has already been
    // taken from the session above.
    if (plane.Overview) return;
    if (!options.Center) {
        options.Center = std::pair{ToUtf8(FormatReal(plane.Center.Re)), ToUtf8(FormatReal(plane.Center.Im))};
    }
    if (!options.Width) options.Width = ToUtf8(FormatReal(plane.Width));
}

}  // namespace orbitula::cli
