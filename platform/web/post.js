// The very end of pawchain.js. A download cut short can still end on a
// whole statement and run without an error, leaving the page on its loading
// screen; the page checks for this mark once the script has run.
window.pawScriptWhole = true;
