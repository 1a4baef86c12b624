/*
 * Builds a mark from the session head, with the picture window's open flag and size zeroed, plus
 * the lists' generation and length.
 */
#include "window/SessionMark.h"

#include "session/Session.h"

namespace orbitula {

TSessionMark TSessionMark::Of(const TWorkbench& workbench, const TPictureState& pictures)
{
    TPictureState work = pictures;
    work.Open = false;
    work.WindowWidth = 0;
    work.WindowHeight = 0;
    const TSequenceStore& lists = workbench.View().Lists;
    return {SessionHead(workbench, &work), lists.Generation(), lists.Size()};
}

}  // namespace orbitula
