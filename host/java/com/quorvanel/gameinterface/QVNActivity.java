package com.quorvanel.gameinterface;

/** The desktop's stand-in for the phone's activity: what the library holds on to while the window lives. */
public final class QVNActivity {
    private final String title;

    public QVNActivity(String title) {
        this.title = title;
    }

    @Override
    public String toString() {
        return "activity " + title;
    }
}
