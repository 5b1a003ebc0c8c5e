package com.quorvel.game;

/** The activity as the harness stands it in: counts the game's calls. */
public final class Tovel {
    private Tovel() {}

    public static volatile int dialogs = 0;
    public static volatile String lastThread = "";

    /** Called by the game on the back key ("showDlg", "()V"). */
    public static void showDlg() {
        dialogs++;
        lastThread = Thread.currentThread().getName();
    }
}
