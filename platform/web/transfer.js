// The page side of moving progress between devices (see web_transfer.cpp):
// a hidden text field that brings up the phone's keyboard for the transfer
// code, a download for the progress file and a file picker to open one.
// Runs after pre.js, which made Module.paw.
(function () {
  'use strict';
  const paw = Module.paw;
  const canvas = document.getElementById('game');
  // The field keeps one character so that Backspace always has something to
  // delete: phone keyboards send no key event for it, only the deletion.
  const KEEP = ' ';
  let field = null, picker = null, wanted = false;

  function send(kind, text) {
    if (!paw.running) return;
    text = text || '';
    const len = lengthBytesUTF8(text);
    const buf = _malloc(len + 1);
    stringToUTF8(text, buf, len + 1);
    try {
      Module._pawweb_typed(kind, buf, len);
    } finally {
      _free(buf);
    }
    paw.wake();
  }

  function reset() {
    field.value = KEEP;
    try { field.setSelectionRange(1, 1); } catch (e) { /* not focused */ }
  }

  function makeField() {
    field = document.createElement('input');
    field.type = 'text';
    field.id = 'transferField';
    field.setAttribute('aria-label', 'Transfer code');
    field.autocomplete = 'off';
    field.spellcheck = false;
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'characters');
    field.setAttribute('enterkeyhint', 'done');
    field.maxLength = 400;
    // Out of sight but focusable; 16px so that iOS does not zoom the page,
    // selectable so that iOS lets it take text at all.
    field.style.cssText = 'position:fixed;left:0;top:30%;width:1px;height:1px;opacity:0;border:0;padding:0;' +
      'font-size:16px;-webkit-user-select:text;user-select:text;pointer-events:none';
    function take() {
      const v = field.value;
      if (v.length === 0) send(1);  // the kept character went: Backspace
      else if (v !== KEEP) send(0, v.charAt(0) === KEEP ? v.slice(1) : v);
      reset();
    }
    // A keyboard that composes words (suggestions) hands them over at the
    // end; emptying the field in the middle would break its composition.
    let composing = false;
    field.addEventListener('compositionstart', function () { composing = true; });
    field.addEventListener('compositionend', function () { composing = false; take(); });
    field.addEventListener('input', function (e) { if (!composing && !e.isComposing) take(); });
    field.addEventListener('keydown', function (e) {
      if (e.key === 'Enter') {
        e.preventDefault();
        send(2);
      }
    });
    document.body.appendChild(field);
    reset();
  }

  function focusField() {
    if (!field) makeField();
    if (document.activeElement !== field) {
      field.focus({ preventScroll: true });
      reset();
    }
  }

  // Some phones open the keyboard only inside the touch that asks for it:
  // while the game wants text, every touch on the game focuses the field.
  canvas.addEventListener('pointerup', function () { if (wanted) focusField(); });

  function copyByCommand(text) {
    const t = document.createElement('textarea');
    t.value = text;
    t.setAttribute('readonly', '');
    t.style.cssText = 'position:fixed;left:0;top:0;opacity:0;-webkit-user-select:text;user-select:text';
    document.body.appendChild(t);
    t.select();
    let ok = false;
    try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
    document.body.removeChild(t);
    if (wanted) focusField();
    return ok;
  }

  paw.transfer = {
    textInput: function (on) {
      wanted = on;
      if (on) focusField();
      else if (field) field.blur();
    },
    saveFile: function (name, text) {
      const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      document.body.removeChild(a);
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    },
    // The asynchronous clipboard where the page may use it, else the older
    // copy command through a text area.
    copyText: function (text) {
      if (navigator.clipboard && window.isSecureContext) {
        navigator.clipboard.writeText(text).catch(function () { copyByCommand(text); });
        return true;
      }
      return copyByCommand(text);
    },
    pickFile: function () {
      if (!picker) {
        picker = document.createElement('input');
        picker.type = 'file';
        picker.id = 'transferPicker';
        picker.accept = '.txt,text/plain';
        picker.style.display = 'none';
        picker.addEventListener('change', function () {
          const f = picker.files && picker.files[0];
          picker.value = '';
          if (!f) return;
          // A progress file is small: one byte past the limit is enough to refuse it.
          f.slice(0, 64 * 1024 + 1).text().then(function (t) { send(3, t); },
            function () { send(3, ''); });
        });
        document.body.appendChild(picker);
      }
      picker.click();
      return true;
    },
  };
})();
