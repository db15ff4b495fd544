#pragma once

/** Holds a data model's rebuild requests while a state load replaces the tree one property and
    child at a time, so that the engine builds from the complete tree, once: requests made
    meanwhile are remembered (with whether any asked for a reload) and go out as one when the
    hold ends. Message thread only. */
class RebuildHold
{
public:
    /** Remembers a request while held; true when it was held back and must not go out now. */
    bool absorb (bool reload) noexcept
    {
        if (! held)
            return false;
        waiting = true;
        waitingReload = waitingReload || reload;
        return true;
    }

    /** Starts or ends the hold; ending it calls send (reload) once if a request was held back. */
    template <typename Send>
    void set (bool hold, Send&& send)
    {
        held = hold;
        if (hold || ! waiting)
            return;
        const bool reload = waitingReload;
        waiting = waitingReload = false;
        send (reload);
    }

private:
    bool held = false, waiting = false, waitingReload = false;
};
