// The site plays offline once visited: its service worker keeps every file.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service_worker.js').catch(function () {
      // No worker (a private window, storage refused): the site works online as before.
    });
  });
}
