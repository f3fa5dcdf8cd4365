// The page's language (pre-js, before page_files.js): ?lang=de or ?lang=en
// in the address, else the switch's last choice, else the browser's
// language ("en..." English, anything else German). The program reads it
// from LANG, as on a desktop; the texts beside the canvas follow it. The
// switch starts the editor again in the other language.
(function() {
  var KEPT = 'tonquirl-language';

  function kept() {
    try {
      return localStorage.getItem(KEPT);
    } catch (error) {
      return null;  // storage refused (a private window): the browser decides
    }
  }

  function chosen() {
    var asked = new URLSearchParams(window.location.search).get('lang');
    if (asked === 'de' || asked === 'en') return asked;
    var last = kept();
    if (last === 'de' || last === 'en') return last;
    return /^en/i.test(navigator.language || '') ? 'en' : 'de';
  }

  var language = chosen();
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    ENV.LC_ALL = undefined;
    ENV.LC_MESSAGES = undefined;
    ENV.LANG = language === 'en' ? 'en_US.UTF-8' : 'de_DE.UTF-8';
  });

  document.documentElement.lang = language;
  // The page is written in English; an element with data-de has its German.
  if (language === 'de') {
    document.querySelectorAll('[data-de]').forEach(function(element) {
      element.textContent = element.getAttribute('data-de');
    });
  }

  var choice = document.getElementById('language');
  choice.value = language;
  choice.addEventListener('change', function() {
    try {
      localStorage.setItem(KEPT, choice.value);
    } catch (error) {
      // not kept: the address carries it all the same
    }
    var address = new URL(window.location.href);
    address.searchParams.set('lang', choice.value);
    window.location.assign(address.toString());
  });

  // Leaving the page (closing it, reloading it, or the switch above) would
  // lose a sound with unsaved changes: the browser asks first, as ENDE
  // does in the editor.
  window.addEventListener('beforeunload', function(event) {
    if (!Module.tonquirlUnsaved) return;
    event.preventDefault();
    event.returnValue = '';
  });

  window.tonquirlLanguage = language;
})();
