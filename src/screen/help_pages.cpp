// The help window's pages: what every button and key does, in plain
// German, in lines of the window's full width. Headings end in " :", as
// the first one ("Ausschnitt wählen :") does.
#include "screen/help_pages.h"

namespace {

// Keeps only the pointer, so the argument has to outlive the page; the string literals used below
// last for the whole program. Each line reaches translated() on its own when the window draws it,
// so a sentence that runs over several lines is passed there in pieces.
constexpr HelpLine text(const char* line) { return {HELP_TEXT, line}; }
// The kind alone decides the colour. The colon at the end of a heading is plain text that nothing
// tests, so a line made with text() stays grey even if it ends in one.
constexpr HelpLine heading(const char* line) { return {HELP_HEADING, line}; }

// A spacer has to be a real entry, because show_page places each line by its index: entry 0 at y
// 160, entry 6 at 220. Leaving one out would move all the lines below it up by ten pixels.
constexpr HelpLine BLANK = text("                                                 ");

// The first seven lines are those the window has always opened with; the
// title's trailing blanks only bring it to the full width and draw nothing.
constexpr HelpLine PAGE_MARKERS[] = {
    text("         Tonquirl Funktionsübersicht             "),
    heading("Ausschnitt wählen :                              "),
    text("In der oberen Bildschirmhälfte mit der linken    "),
    text("Maustaste den Anfang und der rechten Maustaste   "),
    text("das Ende setzen. Feineinstellung können Sie mit  "),
    text("den Pfeilen bei MARKE 1 und MARKE 2 vornehmen.   "),
    BLANK,
    text("Mit gehaltener Maustaste ziehen Sie die Marke.   "),
    text("Die grüne Linie zeigt den Ausschnitt, Datenlänge "),
    text("seine Länge (Pfeile: Byte oder Sekunden).        "),
    BLANK,
    heading("Anzeige :                                        "),
    text("Alles        zeigt den ganzen Ton, die Marken    "),
    text("             an beiden Enden                     "),
    text("Ausschnitt   zeigt nur den Ausschnitt, vergrößert"),
};

// Full at 15 lines, so a further effect goes on the next page, which carries on this list.
// Descriptions start after 13 characters, which leaves room for a name of up to 12 and a space.
// The echo distances are given in samples, so their length in time depends on the rate: 3200
// samples are 0.4 seconds at 8000 Hz.
constexpr HelpLine PAGE_SCOPE_AND_EFFECTS[] = {
    heading("Ausschnitt oder File :                           "),
    text("Die kleinen Pfeile bei Hall, Lauter, Hören usw.  "),
    text("stellen ein, ob das Feld auf den Ausschnitt oder "),
    text("auf das ganze File (den ganzen Ton) wirkt. Nach  "),
    text("jedem Effekt zeigt die Kurve wieder alles.       "),
    BLANK,
    heading("Effekte :                                        "),
    text("Hall         Nachklang nach 1800 Samples         "),
    text("Echo         Nachklang nach 3200 Samples         "),
    text("Raumklang    Nachklang nach 900 Samples          "),
    text("Lauter       um ein Viertel lauter               "),
    text("Leiser       um ein Viertel leiser               "),
    text("Einblenden   leise beginnen (File: 5000 Samples) "),
    text("Ausblenden   leise enden (File: 5000 Samples)    "),
    text("Rückwärts    kehrt die Folge der Samples um      "),
};

// The first line has no heading because it still belongs to the effects of PAGE_SCOPE_AND_EFFECTS,
// so the two pages must stay next to each other in PAGES. By the rules the text gives, Langsamer
// turns 4000 samples into 5000 and Schneller turns 5000 into 4000. File Packen takes a third off
// the rate, so its limit of 6000 Hz leads to 4000 Hz, the lowest rate named in PAGE_LISTENING.
constexpr HelpLine PAGE_SECTION_EFFECTS[] = {
    text("Rauschfilter ganz leises Rauschen wird still     "),
    BLANK,
    heading("Immer nur der Ausschnitt :                       "),
    text("Glätten      wird still                          "),
    text("Entfernen    wird herausgeschnitten              "),
    text("Langsamer    jedes vierte Sample doppelt: lang-  "),
    text("             samer und tiefer                    "),
    text("Schneller    jedes fünfte Sample fällt weg:      "),
    text("             schneller und höher                 "),
    BLANK,
    heading("File Packen :                                    "),
    text("Jedes dritte Sample fällt weg, die Rate sinkt um "),
    text("ein Drittel: das File wird kleiner, der Klang    "),
    text("schlechter. Nur ab 6000 Hz.                      "),
};

// The rate range and the two step sizes are written out as text, so a change to the limits of the
// Sample Rate field has to be repeated here by hand. The page is full at 15 lines.
constexpr HelpLine PAGE_LISTENING[] = {
    heading("Hören :                                          "),
    text("Hören spielt den Ausschnitt oder das File, je    "),
    text("nach seinen Pfeilen. Die rechte Maustaste, die   "),
    text("Leertaste oder Esc hält an.                      "),
    BLANK,
    heading("Sample Rate :                                    "),
    text("Die Rate, mit der Hören abspielt und Speichern   "),
    text("speichert. Die Pfeile ändern sie um 100 Hz, mit  "),
    text("der rechten Maustaste um 1000 Hz (4000 Hz bis    "),
    text("23000 Hz).                                       "),
    BLANK,
    heading("Sonstiges :                                      "),
    text("HILFE        diese Übersicht; WEITER blättert    "),
    text("ENDE         beendet das Programm (s. Fragen)    "),
    text("???          ohne Funktion                       "),
};

// The names in the left column repeat the button labels, shortened where needed to fit 12
// characters, as in "Übersch. mit". PUFF_NNN stands for the buffer number in three digits, so
// buffer 7 gives PUFF_007.VOC, whose eight characters before the dot just fit an 8.3 name. Two
// more lines fit.
constexpr HelpLine PAGE_BUFFERS[] = {
    heading("Puffer 001 bis 999 :                             "),
    text("Die Pfeile neben jeder Nummer wählen den Puffer. "),
    text("Einlesen     kopiert den Ausschnitt hinein       "),
    text("Hören        spielt ihn ab                       "),
    text("Speichern    schreibt ihn als PUFF_NNN.VOC in    "),
    text("             den Startordner                     "),
    text("Einfügen     fügt ihn bei Marke 1 ein            "),
    text("Übersch. mit überschreibt ab Marke 1 mit ihm     "),
    text("Anfügen      hängt ihn am Ende an                "),
    text("Ab Mark1 Mix mischt ihn ab Marke 1 hinzu         "),
    BLANK,
    text("Puffer gehen am Ende des Programms verloren,     "),
    text("wenn Sie sie nicht speichern.                    "),
};

// The backslashes before the inner quotes are not drawn, so the line with ".." looks two
// characters too long in the source and is still 49 wide on the screen. Count drawn characters
// when editing such a line. The formats named here are explained one by one on PAGE_FORMATS, so a
// new format touches both pages, and both already hold 15 lines.
constexpr HelpLine PAGE_FILES[] = {
    heading("Dateien :                                        "),
    text("File Laden   öffnet die Dateiwahl. Die Pfeile    "),
    text("             wählen, was sie zeigt: PC.VOC,      "),
    text("             ATARI ST.SAM, WAV/FLAC/MP3 oder     "),
    text("             PC.RAW.                             "),
    text("Speichern    speichert unter dem Namen der       "),
    text("             geladenen Datei als .VOC, .SAM,     "),
    text("             .WAV, .RAW oder AMIGA.IFF (Pfeile): "),
    text("             8 Bit, mono.                        "),
    BLANK,
    heading("Dateiwahl :                                      "),
    text("Links Laufwerke und Ordner (\"..\" geht hinauf),   "),
    text("rechts die Dateien. LADEN lädt, ABBRUCH bricht   "),
    text("ab. Pfeile unter den Listen blättern, Pfeile bei "),
    text("File Laden wechseln das Format der Liste.        "),
};

// The two formats without a header get their rate in different ways: .SAM has a fixed one, while
// .RAW takes what the Sample Rate field shows, so the user has to set that field before loading.
// The names match those on PAGE_FILES, which lets a reader go from one page to the other.
constexpr HelpLine PAGE_FORMATS[] = {
    heading("Formate :                                        "),
    text("PC.VOC       Creative Voice File; 16 Bit, A-law, "),
    text("             mu-law und Stereo werden zu 8 Bit   "),
    text("             mono umgewandelt                    "),
    text("ATARI ST.SAM ohne Kopf, 8 Bit mit Vorzeichen,    "),
    text("             lädt mit 12500 Hz                   "),
    text("WAV/FLAC/MP3 Tondateien anderer Programme, auch  "),
    text("             Amiga IFF; speichert 8-Bit-WAV      "),
    text("PC.RAW       ohne Kopf, 8 Bit ohne Vorzeichen,   "),
    text("             lädt mit der Rate im Feld Sample    "),
    text("             Rate                                "),
    text("AMIGA.IFF    speichert IFF 8SVX, 8 Bit mit       "),
    text("             Vorzeichen, für Amiga-Programme     "),
    BLANK,
    text("Eine aufs Fenster gezogene Datei wird geladen.   "),
};

// Running text without a name column, so words are split by hand with a hyphen at the line end;
// rewording one line usually means breaking the following ones again. AUFN_NNN follows the same
// numbering pattern as the PUFF_NNN names on PAGE_BUFFERS. With 12 lines, this page has room for
// three more.
constexpr HelpLine PAGE_RECORDING[] = {
    heading("Aufnahme :                                       "),
    text("File Laden auf MIKROFON (Pfeil nach oben bis zum "),
    text("Ende) nimmt vom Mikrofon auf, statt die Datei-   "),
    text("wahl zu öffnen: mono, mit der Rate im Feld       "),
    text("Sample Rate. Datenlänge zählt mit, der rote      "),
    text("Streifen zeigt die Lautstärke. Die rechte Maus-  "),
    text("taste, die Leertaste oder Esc hält an. Die       "),
    text("Aufnahme ist dann der Ton, als AUFN_NNN.VOC      "),
    text("im Startordner (Speichern schreibt sie dorthin,  "),
    text("Strg+Z nimmt sie zurück). Bei 16 MB oder vollem  "),
    text("Arbeitsordner endet sie von selbst und behält,   "),
    text("was sie hat.                                     "),
};

// Gathers keys that act in several windows, so a change to a dialog's keys has to be carried over
// here. Esc for ENDE in the help, for instance, comes from ENDE_KEYS in help_screen.cpp, and the
// rows for the Dateiwahl match what file_dialog.h describes. Nothing links the text to those
// tables. The page is full at 15 lines.
constexpr HelpLine PAGE_KEYS[] = {
    heading("Tasten :                                         "),
    text("Strg+Z       rückgängig machen, viele Schritte   "),
    text("Strg+Y       wiederherstellen (Strg+Umschalt+Z)  "),
    text("Leertaste    Hören; beim Abspielen: anhalten     "),
    text("Esc          anhalten; Meldung: WEITER; Frage:   "),
    text("             ZURÜCK, NEIN; Hilfe: ENDE;          "),
    text("             Dateiwahl: ABBRUCH                  "),
    text("Eingabe      Meldung: WEITER; Frage: ENDE, JA;   "),
    text("             Dateiwahl: LADEN                    "),
    text("Pfeiltasten  Dateiwahl: hoch/runter die Datei,   "),
    text("             rechts/links das Format             "),
    text("Bild auf/ab  Dateiwahl: Dateiliste blättern      "),
    text("F1           HILFE                               "),
    text("Strg+O       File Laden; Strg+S Speichern        "),
    text("F11          Vollbild ein/aus, auch Alt+Eingabe  "),
};
// Key names longer than the 12 characters of the left column, such as "Umschalt+Mausrad", start at
// the margin and run straight into their description. The lines after them are indented by 13
// blanks again where the column layout continues. This page is full too.
constexpr HelpLine PAGE_VIEW_KEYS[] = {
    heading("Mausrad und Tasten in der Kurve :                "),
    text("Mausrad      über der Kurve: vom Körper weg      "),
    text("             vergrößern, zum Körper hin          "),
    text("             verkleinern; die Stelle unter dem   "),
    text("             Mauszeiger bleibt, wo sie ist       "),
    text("Umschalt+Mausrad oder Mausrad seitwärts: die     "),
    text("             Kurve um ein Viertel verschieben    "),
    text("Plus, Minus  vergrößern, verkleinern um die      "),
    text("             Mitte des Ausschnitts               "),
    text("Pos1, Ende   Marke 1 an den Anfang, Marke 2 ans  "),
    text("             Ende der Kurve                      "),
    text("Pfeil links/rechts: Marke 1 eine Spalte weiter,  "),
    text("mit Umschalt Marke 2.                            "),
    text("Die Marken bleiben an ihrer Stelle, solange sie  "),
    text("zu sehen sind, sonst gehen sie an den Rand.      "),
};

// "Umschalt+Leertaste" stands on a line of its own, padded to the full width, because the key name
// leaves too little room for its description, which follows in the indented lines. One more line
// fits.
constexpr HelpLine PAGE_LOOPS[] = {
    heading("Schleife :                                       "),
    text("Strg+L       der Ausschnitt wird die Schleife    "),
    text("             (türkise Linie unter der grünen)    "),
    text("Strg+Umschalt+L  keine Schleife mehr             "),
    text("Umschalt+Leertaste                               "),
    text("             spielt bis zum Ende der Schleife,   "),
    text("             dann sie immer wieder, bis rechte   "),
    text("             Maustaste, Esc oder Leertaste; der  "),
    text("             weiße Strich zeigt, wo es spielt    "),
    BLANK,
    text("Die Schleife gehört zum Ton: Rückgängig bringt   "),
    text("sie zurück. Ändert ein Befehl die Länge vor ihr, "),
    text("wandert sie mit, in ihr oder über sie hinweg     "),
    text("fällt sie weg. PC.VOC und PC.WAV speichern sie.  "),
};

// The quoted questions and the button names repeat what the message windows show, so a new wording
// there has to be copied here. As on PAGE_FILES, the escaped quotes make two source lines look
// longer than the 49 characters drawn.
constexpr HelpLine PAGE_QUESTIONS[] = {
    heading("Fragen :                                         "),
    text("ENDE und das Schließen des Fensters fragen, wenn "),
    text("der Ton seit dem letzten Laden oder Speichern    "),
    text("geändert ist: \"Änderungen nicht gespeichert\".    "),
    text("ENDE beendet ohne zu speichern, ZURÜCK kehrt     "),
    text("zurück; ein zweites Schließen beendet. Rück-     "),
    text("gängig bis zum geladenen oder gespeicherten Ton  "),
    text("gilt als unverändert.                            "),
    BLANK,
    text("Speichern fragt \"Original überschreiben ?\",      "),
    text("bevor es die geladene Datei durch weniger er-    "),
    text("setzt (Stereo, mehr als 8 Bit, höhere Rate,      "),
    text("komprimiert). NEIN schreibt nichts, JA           "),
    text("speichert.                                       "),
};

// The order here is the order of reading, and the position is the page number: help_screen counts
// from 1 and steps with page % size + 1, so with these 12 pages 0 leads to 1 and 12 leads back to
// 1. Each entry is a span that takes its length from its array, so lines can be added to a page
// without changing a count; a new page needs its array above and its name in this list.
constexpr HelpPage PAGES[] = {
    PAGE_MARKERS, PAGE_SCOPE_AND_EFFECTS, PAGE_SECTION_EFFECTS, PAGE_LISTENING, PAGE_BUFFERS,   PAGE_FILES,
    PAGE_FORMATS, PAGE_RECORDING,         PAGE_KEYS,            PAGE_VIEW_KEYS, PAGE_LOOPS,     PAGE_QUESTIONS,
};

}  // namespace

// Hands out a view of constant data that exists for the whole program, so callers may keep it and
// have nothing to free. The index into it starts at 0, one below the page number the help window
// uses.
std::span<const HelpPage> help_pages() { return PAGES; }
